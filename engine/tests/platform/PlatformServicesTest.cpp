/*
 * Checks the services between the engine and its host: the language chosen from locale names and
 * environment variables, the application's language override and frame interval, calls handed to
 * the host, and message boxes. Much of this state belongs to the process, such as the app
 * identity, the log sink, the host services and the box presenter, so a change made in one test
 * can reach the next. Log lines are the proof where no installed host or presenter takes the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/AppIdentity.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/HostServices.h"
#include "platform/Language.h"
#include "platform/MessageBox.h"
#include "platform/RecordingHostServices.h"
#include "testing/LogCapture.h"

namespace {

// Sets the locale variables of a case and restores the old ones afterwards.
class LocaleEnv {
public:
    explicit LocaleEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
        // Clearing all four first keeps the machine's own locale out of a case. A case may set
        // only names from kNames, as others would not be restored.
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            // Unset and empty are kept apart, so a variable that was unset is removed again, not
            // set to an empty text.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name, value, 1);
    }
    ~LocaleEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class TestApplication : public qe::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

}  // namespace

TEST(LanguageTest, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        qe::Language expected;
    };
    // Region, encoding, modifier and letter case do not change the result: ZH_cn is Chinese,
    // de_DE@euro German. The language part must match whole, so zhx_CN is unknown and falls back
    // to English.
    const Case cases[] = {
        {"zh_CN.UTF-8", qe::Language::Chinese}, {"zh_TW", qe::Language::Chinese},
        {"zh-Hans", qe::Language::Chinese},     {"ZH_cn", qe::Language::Chinese},
        {"zh", qe::Language::Chinese},          {"Chinese_China.936", qe::Language::Chinese},
        {"en_US.UTF-8", qe::Language::English}, {"de_DE@euro", qe::Language::German},
        {"fr_FR", qe::Language::French},        {"ja_JP.eucJP", qe::Language::Japanese},
        {"ko", qe::Language::Korean},           {"pt-BR", qe::Language::Portuguese},
        {"C", qe::Language::English},           {"POSIX", qe::Language::English},
        {"C.UTF-8", qe::Language::English},     {"", qe::Language::English},
        {"xx_YY", qe::Language::English},       {"zhx_CN", qe::Language::English},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qe::languageFromLocale(c.locale), c.expected) << c.locale;
    }
}

TEST(LanguageTest, EnvironmentIsReadInGettextOrder) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> env;
        const char* expected;
    };
    // LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG. LANGUAGE is a list whose empty
    // entries are skipped: ::de:en gives de, while a lone colon holds nothing and LANG decides.
    // The result is the name as written, encoding included.
    const Case cases[] = {
        {{}, ""},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, "en_GB"},
        {{{"LC_MESSAGES", "en_GB"}, {"LC_ALL", "fr_FR"}}, "fr_FR"},
        {{{"LC_ALL", "fr_FR"}, {"LANGUAGE", "zh_CN:en"}}, "zh_CN"},
        {{{"LANGUAGE", "::de:en"}}, "de"},
        {{{"LANGUAGE", ""}, {"LANG", "ko_KR"}}, "ko_KR"},
        {{{"LANGUAGE", ":"}, {"LANG", "ko_KR"}}, "ko_KR"},
    };
    for (const Case& c : cases) {
        LocaleEnv env(c.env);
        EXPECT_EQ(qe::localeFromEnvironment(), c.expected);
    }
}

// An app with texts in English and Chinese follows the first LANGUAGE entry it has, then
// the locale variables; "C" and "POSIX" mean English.
TEST(LanguageTest, LanguageListFallsThroughToTheFirstLanguageTheAppHas) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> env;
        const char* expected;
    };
    // fr_FR:de:en_GB:zh passes over French and German and stops at en_GB, since the app has en. In
    // ja:C:zh the C wins over the later zh.
    const Case cases[] = {
        {{{"LANGUAGE", "fr:zh_CN"}}, "zh_CN"},
        {{{"LANGUAGE", "fr_FR:de:en_GB:zh"}}, "en_GB"},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
        {{{"LANGUAGE", "ja:C:zh"}}, "C"},
        {{{"LANGUAGE", "xx:POSIX"}, {"LANG", "zh_CN"}}, "POSIX"},
        {{{"LANGUAGE", "fr"}, {"LC_ALL", "C"}}, "C"},
    };
    const qe::AppIdentity before = qe::appIdentity();
    qe::AppIdentity twoLanguages = before;
    twoLanguages.languages = {"en", "zh"};
    qe::setAppIdentity(twoLanguages);
    for (const Case& c : cases) {
        LocaleEnv env(c.env);
        // The message shows the LANGUAGE list, so a case needs that pair first. An ASSERT here
        // would return before the identity is put back.
        EXPECT_EQ(qe::localeFromEnvironment(), c.expected) << c.env.begin()->second;
    }
    qe::setAppIdentity(before);
}

TEST(LanguageTest, FlagNamesAcceptCodesAndLocales) {
    EXPECT_EQ(qe::languageFromName("zh"), qe::Language::Chinese);
    EXPECT_EQ(qe::languageFromName("cn"), qe::Language::Chinese);
    EXPECT_EQ(qe::languageFromName("en_US"), qe::Language::English);
    // Unknown and empty names give nullopt, where languageFromLocale() answers English, so a
    // caller can tell a wrong flag from a chosen language.
    EXPECT_EQ(qe::languageFromName("klingon"), std::nullopt);
    EXPECT_EQ(qe::languageFromName(""), std::nullopt);
    EXPECT_STREQ(qe::languageCode(qe::Language::Chinese), "zh");
}

TEST(ApplicationTest, OverrideWinsOverTheLocaleUntilCleared) {
    LocaleEnv env({{"LANG", "zh_CN.UTF-8"}});
    TestApplication app;
    EXPECT_EQ(qe::Application::shared(), &app);
    EXPECT_EQ(app.currentLanguage(), qe::Language::Chinese);
    qe::Application::setLanguageOverride(qe::Language::English);
    EXPECT_EQ(app.currentLanguage(), qe::Language::English);
    // The override is set on the class, not on app, so it has to be cleared by hand.
    qe::Application::setLanguageOverride(std::nullopt);
    EXPECT_EQ(app.currentLanguage(), qe::Language::Chinese);
}

TEST(ApplicationTest, SharedIsClearedWhenTheApplicationGoes) {
    { TestApplication app; }
    EXPECT_EQ(qe::Application::shared(), nullptr);
}

TEST(ApplicationTest, NonPositiveFrameIntervalIsRefused) {
    auto log = std::make_shared<qe::MemoryLogSink>();
    qe::setLogSink(log);
    TestApplication app;
    app.setAnimationInterval(1.0 / 30.0);
    app.setAnimationInterval(0.0);
    app.setAnimationInterval(-1.0);
    EXPECT_DOUBLE_EQ(app.animationInterval(), 1.0 / 30.0);
    EXPECT_TRUE(log->contains("must be positive"));
}

TEST(HostServicesTest, DefaultLogsAndInstalledServicesReceiveTheCalls) {
    auto log = std::make_shared<qe::MemoryLogSink>();
    qe::setLogSink(log);
    qe::HostServices::shared().leaveApp();
    qe::HostServices::shared().openAppMarket("market://details?id=x");
    EXPECT_TRUE(log->contains("leave the app"));
    EXPECT_TRUE(log->contains("market://details?id=x"));

    auto recorder = std::make_unique<qe::RecordingHostServices>();
    // install() takes the ownership, so this plain pointer is the way to the record; it is read
    // before install(nullptr) replaces the recorder.
    auto* calls = recorder.get();
    qe::HostServices::install(std::move(recorder));
    qe::HostServices::shared().openAppMarket("");
    qe::HostServices::shared().leaveApp();
    // A record is the call's name, a space and its argument, so the empty address leaves a space
    // at the end.
    EXPECT_EQ(calls->calls(), (std::vector<std::string>{"openAppMarket ", "leaveApp"}));

    qe::HostServices::install(nullptr);
    log->clear();
    qe::HostServices::shared().leaveApp();
    EXPECT_TRUE(log->contains("no host installed"));
}

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Presenters in these tests capture locals by reference, so one left installed would
        // dangle once its test returns.
        qe::MessageBox::setPresenter(nullptr);
        qe::MessageBox::setHeadless(true);
    }
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(MessageBoxTest, WithoutAWindowTheBoxIsOneLogLine) {
    // With no presenter, either value of the flag gives the same line, title before text.
    for (bool headless : {true, false}) {
        log_->clear();
        qe::MessageBox::setHeadless(headless);
        qe::showMessageBox("Developer info is empty.", "Weibo Warning");
        EXPECT_EQ(log_->lines(),
                  (std::vector<std::string>{"message box: Weibo Warning: Developer info is empty."}));
    }
}

TEST_F(MessageBoxTest, PresenterCapturesBoxesUntilRemoved) {
    std::vector<std::pair<std::string, std::string>> shown;
    qe::MessageBox::setPresenter(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(title, text); });
    qe::showMessageBox("it went well", "Share Successed");
    qe::showMessageBox("", "");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"Share Successed", "it went well"}));
    EXPECT_TRUE(log_->lines().empty());

    qe::MessageBox::setPresenter(nullptr);
    qe::showMessageBox("text", "title");
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(log_->contains("message box: title: text"));
}

TEST_F(MessageBoxTest, PresenterMayReplaceItselfWhileShowing) {
    int calls = 0;
    qe::MessageBox::setPresenter([&](const std::string&, const std::string&) {
        ++calls;
        // This replaces the presenter while it runs, so showMessageBox() must keep the function
        // alive until the call is over. The second box then finds no presenter and goes to the
        // log.
        qe::MessageBox::setPresenter(nullptr);
    });
    qe::showMessageBox("a", "b");
    qe::showMessageBox("c", "d");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log_->contains("message box: d: c"));
}
