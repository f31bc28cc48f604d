/*
 * Checks how the ad manager configures its networks, takes turns between them and keeps its place
 * in the settings, by comparing recorded plug-in calls and log lines. A test writes the network
 * list, and where needed a rotation index, before the manager's init reads them. It then drives
 * startShowAds and stopShowAds and compares what each plug-in was asked to do, in order. The
 * manager and both settings stores are shared by the whole process, so the fixture refills the
 * build settings before a test and empties them afterwards.
 */
#include "ads/KvAdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/KvBuildSettings.h"
#include "platform/Settings.h"
#include "plugin/PluginRegistry.h"
#include "plugin/RecordingAdsPlugin.h"
#include "testing/HarnessTest.h"

namespace {

using Lines = std::vector<std::string>;

// The two GDT identifiers have the lengths the manager checks for, 10 and 16 decimal digits; the
// missing-identifier cases further down depend on these being accepted.
constexpr const char* kGdtAppId = "1234567890";
constexpr const char* kGdtBannerId = "9876543210123456";
constexpr const char* kAdmobId = "a1b2c3d4e5f6g7h";
constexpr const char* kBunionId = "ab12cd34";

// The call each GDT test expects once from init, before any show; its text must match the
// recording plug-in's format exactly.
const std::string kGdtInfo =
    std::string("configureDeveloperInfo AppID=") + kGdtAppId + ",BannerPosID=" + kGdtBannerId;
const std::string kShowBottom20 = "showAds AdSize=20,AdType=0 at 4";
const std::string kHide = "hideAds AdType=0";

// The recording ad plug-ins stand in for the four networks; each test sets the build's
// settings and the stored index, then runs the manager's creation again as a launch would.
class KvAdManagerTest : public qe::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        for (const char* name : {"AdsGDT", "AdsAdmob", "AdsBunion", "AdsiAd"})
            h().providePlugin<qe::RecordingAdsPlugin>(name);
        auto& settings = KvBuildSettings::shared();
        // Starts from an empty table, because a value set elsewhere in the process would otherwise
        // still be there.
        settings.clear();
        settings.set(KvBuildSetting::GdtAppId, kGdtAppId);
        settings.set(KvBuildSetting::GdtBannerId, kGdtBannerId);
        settings.set(KvBuildSetting::AdmobId, kAdmobId);
        settings.set(KvBuildSetting::BunionId, kBunionId);
    }
    void TearDown() override {
        // The plug-ins go with the harness: leave the manager holding none of them.
        KvBuildSettings::shared().clear();
        // Has to follow the clear, so that init reads no network list, and come before the harness
        // tear-down.
        KvAdManager::sharedManager()->init();
        HarnessTest::TearDown();
    }

    // Writes the settings first and runs init last, since init is what reads them. The default of
    // -1000 leaves the stored key untouched; -1 could not serve for that, as it is itself a tested
    // index.
    KvAdManager* start(const std::string& networks, int storedIndex = -1000) {
        KvBuildSettings::shared().set(KvBuildSetting::AdNetworks, networks);
        if (storedIndex != -1000)
            qe::Settings::shared().setInt("KVAD_NUMBER_KEY", storedIndex);
        KvAdManager* manager = KvAdManager::sharedManager();
        manager->init();
        return manager;
    }
    // Reads the saved key rather than the manager's own index, so it shows what the next launch
    // would start from.
    int storedIndex() { return qe::Settings::shared().getInt("KVAD_NUMBER_KEY"); }
    bool logged(const std::string& line) { return h().log().contains(line); }
};

TEST_F(KvAdManagerTest, SingleGdtNetworkShowsItsBannerEveryTimeAndHidesTheLastFirst) {
    KvAdManager* ads = start("AdsGDT");
    EXPECT_TRUE(logged("------ KvAdManager INIT ------"));
    EXPECT_TRUE(logged("---AD PLATFORM NUM:1-----"));
    ads->startShowAds();
    ads->stopShowAds();
    ads->startShowAds();
    // The second hide comes from startShowAds, which hides the network shown last before showing
    // the next, even when stopShowAds has just hidden it.
    EXPECT_EQ(h().pluginCalls("AdsGDT"), (Lines{kGdtInfo, kShowBottom20, kHide, kHide, kShowBottom20}));
    // With one network the next index wraps at once: 0 + 1 is past the end, so 0 is stored.
    EXPECT_EQ(storedIndex(), 0);
    EXPECT_TRUE(logged("----show gdt----"));
    EXPECT_TRUE(logged("---AD MANAGER: start show ads ----"));
}

TEST_F(KvAdManagerTest, SwitchedOffNeitherShowsNorHides) {
    KvAdManager* ads = start("AdsGDT");
    ads->startShowAds();
    ads->setShowAd(false);
    ads->stopShowAds();  // the banner shown before stays: the switch is off
    ads->startShowAds();
    // The list ends at the first show: with the switch off, startShowAds also leaves out the hide
    // it normally begins with.
    EXPECT_EQ(h().pluginCalls("AdsGDT"), (Lines{kGdtInfo, kShowBottom20}));
    EXPECT_TRUE(logged("---AD MANAGER: not show ads---"));
}

TEST_F(KvAdManagerTest, SetShowAdLogsTheSwitchBeforeAndAfter) {
    KvAdManager* ads = start("AdsGDT");
    // Drops the lines written by init, because the comparison below is with the whole log.
    h().log().clear();
    ads->setShowAd(true);
    EXPECT_EQ(h().log().lines(),
              (Lines{"before m_is_ad_on:1", "before is_show:1", "after m_is_ad_on:1", "after is_show:1"}));
    EXPECT_TRUE(ads->isAdOn());
    // Turning the switch on shows nothing by itself; the plug-in has still had only its
    // configuration call.
    EXPECT_EQ(h().pluginCalls("AdsGDT"), Lines{kGdtInfo});
}

struct RotationCase {
    // Becomes the end of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    int stored;           // "KVAD_NUMBER_KEY" before the launch; -1000: absent
    Lines shown;          // the network of each of four result pages
    int storedAfterFour;  // the index kept for the next run
};

class KvAdManagerRotationTest : public KvAdManagerTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(KvAdManagerRotationTest, EachShowTakesTheNextNetworkAndKeepsItsPlace) {
    const RotationCase& c = GetParam();
    // The blank after the first comma is deliberate: AdsAdmob must still be recognised and take
    // the second turn.
    KvAdManager* ads = start("AdsGDT, AdsAdmob,AdsBunion", c.stored);
    Lines shown;
    for (int page = 0; page < 4; ++page) {
        // Cleared for each page, so that a show line is collected once and not again on later
        // pages.
        h().log().clear();
        ads->startShowAds();
        ads->stopShowAds();
        for (const auto& line : h().log().lines()) {
            // Keeps only lines that begin with four dashes and "show"; the manager's own "---AD
            // MANAGER" lines have three and fall out.
            if (line.rfind("----show", 0) == 0)
                shown.push_back(line);
        }
    }
    EXPECT_EQ(shown, c.shown);
    // The saved index is the next turn, not the last one. From a stored 2, the four pages use 2,
    // 0, 1 and 2, so 0 is left for the next run.
    EXPECT_EQ(storedIndex(), c.storedAfterFour);
}

// Three networks over four pages, so the last entry repeats the first and proves the wrap.
const Lines kFromGdt = {"----show gdt----", "----show admob----", "----show baidu union----",
                        "----show gdt----"};
const Lines kFromBunion = {"----show baidu union----", "----show gdt----", "----show admob----",
                           "----show baidu union----"};

// An index that names no network (a shortened list, a damaged value) starts over at 0.
INSTANTIATE_TEST_SUITE_P(StoredIndex, KvAdManagerRotationTest,
                         ::testing::Values(RotationCase{"Absent", -1000, kFromGdt, 1},
                                           RotationCase{"Last", 2, kFromBunion, 0},
                                           RotationCase{"OneBeyond", 3, kFromGdt, 1},
                                           RotationCase{"FarBeyond", 99, kFromGdt, 1},
                                           RotationCase{"Negative", -1, kFromGdt, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(KvAdManagerTest, StoredIndexBeyondTheListIsLoggedAndTakenAsZero) {
    KvAdManager* ads = start("AdsGDT", 5);
    // A list of one network has 0 as its only valid index.
    EXPECT_EQ(ads->currentPlatformIndex(), 0);
    EXPECT_TRUE(logged("ads: the stored rotation index 5 names no network; starting from the first"));
}

TEST_F(KvAdManagerTest, EachNetworkGetsItsIdentifiersAndShowsWithItsCodes) {
    KvAdManager* ads = start("AdsAdmob,AdsBunion,AdsiAd,AdsGDT");
    for (int i = 0; i < 4; ++i)
        ads->startShowAds();
    // Each hide in these lists comes from the following network's show, as stopShowAds is not
    // called here.
    EXPECT_EQ(h().pluginCalls("AdsAdmob"),
              (Lines{std::string("configureDeveloperInfo AdmobID=") + kAdmobId, "setDebugMode true",
                     "showAds AdSize=0,AdType=0 at 4", kHide}));
    EXPECT_EQ(h().pluginCalls("AdsBunion"),
              (Lines{std::string("configureDeveloperInfo PublisherID=") + kBunionId, kShowBottom20, kHide}));
    EXPECT_EQ(h().pluginCalls("AdsiAd"), (Lines{"showAds AdSize=0,AdType=0 at 0", kHide}));
    // GDT has the last of the four turns, so no later show hides it.
    EXPECT_EQ(h().pluginCalls("AdsGDT"), (Lines{kGdtInfo, kShowBottom20}));
    EXPECT_TRUE(logged("---show iad----"));
    EXPECT_TRUE(logged("BUNION_ID:(set, not shown)"));
    // The Bunion identifier reaches the plug-in but must not appear in any log line.
    for (const auto& line : h().log().lines())
        EXPECT_EQ(line.find(kBunionId), std::string::npos) << line;
}

struct MissingIdCase {
    const char* name;
    KvBuildSetting setting;
    // Replaces the good value from SetUp; empty stands for a setting that is not given.
    const char* value;
    const char* line;
};

class KvAdManagerMissingIdTest : public KvAdManagerTest,
                                 public ::testing::WithParamInterface<MissingIdCase> {};

TEST_P(KvAdManagerMissingIdTest, NetworkStaysOffWithOneLineAndTheRotationGoesOn) {
    const MissingIdCase& c = GetParam();
    // Must come before start, because the identifiers are checked during init.
    KvBuildSettings::shared().set(c.setting, c.value);
    KvAdManager* ads = start("AdsGDT,AdsiAd");
    ads->startShowAds();  // the GDT turn: no banner
    ads->startShowAds();  // the iAd turn
    // Not even a configuration or hide call may reach a network that is off.
    EXPECT_TRUE(h().pluginCalls("AdsGDT").empty());
    EXPECT_EQ(h().pluginCalls("AdsiAd"), (Lines{"showAds AdSize=0,AdType=0 at 0"}));
    EXPECT_TRUE(logged(c.line));
    // The turn without a banner still counts: two turns over two entries go 0, 1 and back to 0.
    EXPECT_EQ(storedIndex(), 0);
    // An empty value is skipped because find reports an empty string at position 0 of every line,
    // which would fail the check.
    if (*c.value) {
        for (const auto& line : h().log().lines())
            EXPECT_EQ(line.find(c.value), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, KvAdManagerMissingIdTest,
    ::testing::Values(MissingIdCase{"NoAppId", KvBuildSetting::GdtAppId, "",
                                    "ads: AdsGDT is off: QUORBLE_GDT_APP_ID is not set"},
                      MissingIdCase{"NoBannerId", KvBuildSetting::GdtBannerId, "",
                                    "ads: AdsGDT is off: QUORBLE_GDT_BANNER_ID is not set"},
                      MissingIdCase{"BadAppId", KvBuildSetting::GdtAppId, "12345x7890",
                                    "ads: AdsGDT is off: QUORBLE_GDT_APP_ID is not 10 decimal digits"},
                      MissingIdCase{"LongBannerId", KvBuildSetting::GdtBannerId, "98765432101234567",
                                    "ads: AdsGDT is off: QUORBLE_GDT_BANNER_ID is not 16 decimal digits"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KvAdManagerTest, UnknownNetworkIsSkippedButKeepsItsTurn) {
    KvAdManager* ads = start("AdsNowhere,AdsGDT");
    EXPECT_TRUE(logged("ads: \"AdsNowhere\" is no ad network this game knows; skipped"));
    ads->startShowAds();
    // The first show was spent on the unknown name, so GDT has only been configured.
    EXPECT_EQ(h().pluginCalls("AdsGDT"), (Lines{kGdtInfo}));
    ads->startShowAds();
    // No hide comes before this show, since the turn before it put up no banner.
    EXPECT_EQ(h().pluginCalls("AdsGDT"), (Lines{kGdtInfo, kShowBottom20}));
}

TEST_F(KvAdManagerTest, WithoutNetworksOrPluginsNothingIsShownAndTheIndexStaysZero) {
    // The first pass has no list at all; the second names a network whose plug-in cannot be
    // created.
    for (const char* networks : {"", "AdsGDT"}) {
        SCOPED_TRACE(networks);
        // Done before start, so that init already finds no factory for the name.
        if (*networks)
            qe::PluginRegistry::shared().unregisterFactory("AdsGDT");  // the desktop build: no plug-in
        KvAdManager* ads = start(networks);
        ads->startShowAds();
        ads->stopShowAds();
        EXPECT_EQ(ads->currentPlatformIndex(), 0);
        EXPECT_EQ(storedIndex(), 0);
        EXPECT_TRUE(logged("---AD MANAGER: start show ads ----"));
    }
    EXPECT_TRUE(logged("ads: no ad network is configured (QUORBLE_AD_NETWORKS); no banner is shown"));
    EXPECT_TRUE(h().pluginCalls("AdsGDT").empty());
}

}  // namespace
