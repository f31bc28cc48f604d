/*
 * Drives a plug-in registry through registering factories, loading, finding, unloading and ending,
 * then checks typed parameter values and the recording plug-ins on their own. The registry tests
 * share a fixture with one registry, one list of destroyed plug-ins and one captured log. A
 * factory registered under a name is run by load, its result is kept and handed out again, and
 * unload or end destroys it while the factory stays. Traced plug-ins write to the list as they
 * die, so the order of destruction can be compared as plain strings.
 */
#include "plugin/PluginRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "plugin/RecordingAdsPlugin.h"
#include "plugin/RecordingAnalyticsPlugin.h"
#include "plugin/RecordingSocialPlugin.h"
#include "testing/LogCapture.h"

namespace {

// A plug-in that notes its end and asks the registry about itself while dying.
class TracedPlugin : public qe::Plugin {
public:
    TracedPlugin(std::vector<std::string>* ends, qe::PluginRegistry* registry)
        : ends_(ends), registry_(registry) {}
    // The suffix appears only if the registry still finds the plug-in during its own destruction,
    // so a bare name in the list proves it was taken out first. Both pointers are borrowed: the
    // list and the registry must outlive the plug-in.
    ~TracedPlugin() override { ends_->push_back(name() + (registry_->find(name()) ? " still listed" : "")); }
    void setDebugMode(bool) override {}

private:
    std::vector<std::string>* ends_;
    qe::PluginRegistry* registry_;
};

class PluginRegistryTest : public ::testing::Test {
protected:
    // Members die in reverse order, so ends_ goes before registry_. Plug-ins still loaded at that
    // point would write to a dead vector; ending the registry here destroys them while the list is
    // alive.
    void TearDown() override { registry_.end(); }
    // The factory captures the fixture, which also owns the registry holding it, so it cannot be
    // called after its targets are gone.
    void registerTraced(const std::string& name) {
        registry_.registerFactory(name,
                                  [this] { return std::make_unique<TracedPlugin>(&ends_, &registry_); });
    }
    qe::PluginRegistry registry_;
    std::vector<std::string> ends_;
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

class ShareCollector : public qe::ShareResultListener {
public:
    void onShareResult(qe::ShareResultCode code, const std::string& message) override {
        // The code is stored as an int so that a test can compare the results with plain number
        // and text pairs.
        results.emplace_back(static_cast<int>(code), message);
    }
    std::vector<std::pair<int, std::string>> results;
};

}  // namespace

TEST_F(PluginRegistryTest, UnknownNameLoadsNothingWithALogLine) {
    EXPECT_EQ(registry_.load("AnalyticsUmeng"), nullptr);
    EXPECT_TRUE(log_->contains("no plug-in named AnalyticsUmeng"));
    EXPECT_EQ(qe::PluginRegistry::shared().load("SocialWeibo"), nullptr);  // the desktop build has none
}

TEST_F(PluginRegistryTest, LoadMakesThePluginOnceAndNamesIt) {
    int made = 0;
    // The counter is a local captured by reference, so this factory must not run once the test
    // body has returned.
    registry_.registerFactory("AnalyticsUmeng", [&] {
        ++made;
        return std::make_unique<qe::RecordingAnalyticsPlugin>();
    });
    qe::Plugin* first = registry_.load("AnalyticsUmeng");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry_.load("AnalyticsUmeng"), first);
    EXPECT_EQ(registry_.find("AnalyticsUmeng"), first);
    EXPECT_EQ(made, 1);
    // The factory passes no name to the plug-in; the expected one is the key it was registered
    // under.
    EXPECT_EQ(first->name(), "AnalyticsUmeng");
}

TEST_F(PluginRegistryTest, InterfacesAreSeenThroughDynamicCast) {
    registry_.registerFactory("AnalyticsUmeng",
                              [] { return std::make_unique<qe::RecordingAnalyticsPlugin>(); });
    registry_.registerFactory("AdsGDT", [] { return std::make_unique<qe::RecordingAdsPlugin>(); });
    registry_.registerFactory("SocialWeibo", [] { return std::make_unique<qe::RecordingSocialPlugin>(); });
    struct Case {
        const char* name;
        bool analytics, ads, social;
    };
    for (const Case& c : {Case{"AnalyticsUmeng", true, false, false}, Case{"AdsGDT", false, true, false},
                          Case{"SocialWeibo", false, false, true}}) {
        qe::Plugin* plugin = registry_.load(c.name);
        ASSERT_NE(plugin, nullptr) << c.name;
        // Comparing the outcome of the cast with a flag checks absence too: a plug-in that showed
        // a second interface would fail its row.
        EXPECT_EQ(dynamic_cast<qe::AnalyticsPlugin*>(plugin) != nullptr, c.analytics) << c.name;
        EXPECT_EQ(dynamic_cast<qe::AdsPlugin*>(plugin) != nullptr, c.ads) << c.name;
        EXPECT_EQ(dynamic_cast<qe::SocialPlugin*>(plugin) != nullptr, c.social) << c.name;
    }
}

TEST_F(PluginRegistryTest, UnloadDestroysAndTheNextLoadMakesAFreshOne) {
    registerTraced("AdsGDT");
    ASSERT_NE(registry_.load("AdsGDT"), nullptr);
    registry_.unload("AdsGDT");
    EXPECT_EQ(ends_, (std::vector<std::string>{"AdsGDT"}));  // already out of the list while dying
    EXPECT_EQ(registry_.find("AdsGDT"), nullptr);
    registry_.unload("AdsGDT");  // nothing loaded: nothing happens
    registry_.unload("SocialWeibo");
    EXPECT_EQ(ends_.size(), 1u);
    // Unloading dropped the instance but not the factory, so the name can be loaded again.
    // TearDown destroys this second one.
    EXPECT_NE(registry_.load("AdsGDT"), nullptr);
}

TEST_F(PluginRegistryTest, EndDestroysEveryPluginLastLoadedFirstAndKeepsFactories) {
    // Registration order differs from load order, so the expected list can only come from
    // reversing the loads: AdsAdmob, SocialWeibo, AdsGDT in, AdsGDT, SocialWeibo, AdsAdmob out.
    // Reversed registration would put SocialWeibo first.
    for (const char* name : {"AdsGDT", "AdsAdmob", "SocialWeibo"})
        registerTraced(name);
    for (const char* name : {"AdsAdmob", "SocialWeibo", "AdsGDT"})
        ASSERT_NE(registry_.load(name), nullptr);
    registry_.end();
    EXPECT_EQ(ends_, (std::vector<std::string>{"AdsGDT", "SocialWeibo", "AdsAdmob"}));
    EXPECT_EQ(registry_.find("AdsAdmob"), nullptr);
    registry_.end();  // a second end has nothing to do
    EXPECT_EQ(ends_.size(), 3u);
    EXPECT_NE(registry_.load("SocialWeibo"), nullptr);
}

TEST_F(PluginRegistryTest, BrokenFactoriesYieldNothing) {
    // This factory can be called but returns an empty pointer, so the failure shows at load.
    registry_.registerFactory("AdsBunion", [] { return std::unique_ptr<qe::Plugin>(); });
    EXPECT_EQ(registry_.load("AdsBunion"), nullptr);
    EXPECT_TRUE(log_->contains("AdsBunion could not be made"));
    // An empty function is reported at registration already: the log is checked before load is
    // tried.
    registry_.registerFactory("AdsiAd", nullptr);
    EXPECT_TRUE(log_->contains("empty factory for AdsiAd"));
    EXPECT_EQ(registry_.load("AdsiAd"), nullptr);
}

TEST_F(PluginRegistryTest, UnregisteredFactoryLeavesTheLoadedPluginUntilUnload) {
    registerTraced("AdsGDT");
    qe::Plugin* loaded = registry_.load("AdsGDT");
    registry_.unregisterFactory("AdsGDT");
    // A loaded plug-in is returned without needing its factory. Only after the unload does the
    // missing factory matter, and load gives null.
    EXPECT_EQ(registry_.load("AdsGDT"), loaded);
    registry_.unload("AdsGDT");
    EXPECT_EQ(registry_.load("AdsGDT"), nullptr);
}

TEST(PluginParamTest, ValuesKeepTheirTypeAndOtherReadsAreNeutral) {
    // The last entry is a bare literal. C++ prefers turning a char pointer into a bool over
    // building a std::string from it, so without a constructor of its own it would be stored as
    // true.
    const std::vector<qe::PluginParam> params{std::string("key"), 0, 1.5f, true, "sl_84of"};
    std::vector<std::string> described;
    for (const auto& p : params)
        described.push_back(p.describe());
    EXPECT_EQ(described,
              (std::vector<std::string>{"string:key", "int:0", "float:1.5", "bool:true", "string:sl_84of"}));
    EXPECT_EQ(params[1].type(), qe::PluginParam::Type::Int);
    EXPECT_EQ(params[4].type(), qe::PluginParam::Type::String);  // a literal is a string, not a bool
    // Reading a value as another type converts nothing and gives that type's zero: 0, an empty
    // string or false.
    EXPECT_EQ(params[0].intValue(), 0);
    EXPECT_EQ(params[1].stringValue(), "");
    EXPECT_FALSE(params[0].boolValue());
    // A null pointer counts as an empty string; handing it straight to std::string would be
    // undefined. The cast selects the char pointer constructor.
    EXPECT_EQ(qe::PluginParam(static_cast<const char*>(nullptr)).stringValue(), "");
}

TEST_F(PluginRegistryTest, UnknownFunctionOfAPluginIsLoggedAndIgnored) {
    registerTraced("AdsGDT");
    // TracedPlugin does not override callFunction, so the inherited one answers, naming both the
    // plug-in and the function in the log.
    registry_.load("AdsGDT")->callFunction("updateOnlineConfig", {});
    EXPECT_TRUE(log_->contains("AdsGDT has no function updateOnlineConfig"));
}

TEST(RecordingPluginsTest, CallsBecomeLinesAndResultsReachTheListener) {
    qe::RecordingAnalyticsPlugin analytics;
    // Parameters are written in call order as type:value, so the empty string leaves a bare
    // "string:" in the line.
    analytics.callFunction("startSessionWithParams", {std::string(""), 0, "sl_84of"});
    analytics.setSessionContinueMillis(10000);
    EXPECT_EQ(analytics.calls(),
              (std::vector<std::string>{"callFunction startSessionWithParams string: int:0 string:sl_84of",
                                        "setSessionContinueMillis 10000"}));

    qe::RecordingAdsPlugin ads;
    // The recorded line puts AdSize before AdType although the call gives them the other way
    // round, and the position is written as its number, 4 for Bottom.
    ads.showAds({{qe::AdsPlugin::kAdTypeKey, "0"}, {qe::AdsPlugin::kSizeKey, "20"}}, qe::AdsPosition::Bottom);
    ads.hideAds({{qe::AdsPlugin::kAdTypeKey, "0"}});
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"showAds AdSize=20,AdType=0 at 4", "hideAds AdType=0"}));

    qe::RecordingSocialPlugin social;
    ShareCollector collector;
    social.deliverResult(qe::ShareResultCode::Success, "lost");  // no listener yet: dropped
    social.setResultListener(&collector);
    social.share({{"text", "I spelled 12 words"}});
    social.deliverResult(qe::ShareResultCode::Success, "ok");
    social.deliverResult(qe::ShareResultCode::Cancel, "cancelled");
    // Only share leaves a line; setting the listener and delivering results are not recorded as
    // calls.
    EXPECT_EQ(social.calls(), (std::vector<std::string>{"share text=I spelled 12 words"}));
    // The result delivered before the listener was set is not kept for later, so "lost" is absent
    // here.
    EXPECT_EQ(collector.results, (std::vector<std::pair<int, std::string>>{{0, "ok"}, {2, "cancelled"}}));
}
