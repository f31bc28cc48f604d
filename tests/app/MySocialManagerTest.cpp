// The social share manager with the recording social plug-in.
#include "app/MySocialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MyShareResult.h"
#include "host/KvBuildSettings.h"
#include "platform/MessageBox.h"
#include "plugin/PluginRegistry.h"
#include "plugin/RecordingSocialPlugin.h"
#include "testing/HarnessTest.h"

namespace {

class MySocialManagerTest : public qe::HarnessTest {
protected:
    void SetUp() override {
        qe::HarnessTest::SetUp();
        // The presenter captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. It receives the text first, but the pair is stored title first.
        qe::MessageBox::setPresenter(
            [this](const std::string& text, const std::string& title) { boxes_.emplace_back(title, text); });
    }
    void TearDown() override {
        // The manager is shared and outlives a test, so it is purged here, before the harness goes
        // down; otherwise the next test could start with a plug-in already loaded.
        MySocialManager::purgeManager();
        KvBuildSettings::shared().clear();
        qe::MessageBox::setPresenter(nullptr);
        qe::HarnessTest::TearDown();
    }
    // Asks the registry afresh on each call instead of keeping a pointer, so it gives null before
    // a load and after an unload. The cast of a null result is null too, which lets the tests use
    // it to see whether the plug-in is loaded.
    qe::RecordingSocialPlugin* plugin() {
        return dynamic_cast<qe::RecordingSocialPlugin*>(qe::PluginRegistry::shared().find("SocialWeibo"));
    }

    std::vector<std::pair<std::string, std::string>> boxes_;  // title, text
};

TEST_F(MySocialManagerTest, LoadConfiguresThePluginAndWarnsWhenTheDeveloperInfoIsEmpty) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    auto* manager = MySocialManager::sharedSocialManager();
    manager->loadSocialPlugin();
    ASSERT_NE(plugin(), nullptr);
    EXPECT_EQ(manager->plugin(), plugin());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, "Weibo Warning");
    EXPECT_EQ(
        boxes_[0].second,
        "Developer info is empty. PLZ fill your weibo info in Classes/MySocialManager(nearby line 118)");
    // A load makes two calls, the debug switch first and the developer info second. With no
    // settings the second is still made, with nothing after its name.
    ASSERT_EQ(plugin()->calls().size(), 2u);
    EXPECT_EQ(plugin()->calls()[0], "setDebugMode true");
    EXPECT_EQ(plugin()->calls()[1], "configureDeveloperInfo ");
    EXPECT_EQ(plugin()->resultListener(), manager->listener());
}

TEST_F(MySocialManagerTest, ConfiguredDeveloperInfoReachesThePluginWithoutAWarning) {
    // The settings have to be in place before the load, which is when they are passed on.
    KvBuildSettings::shared().set(KvBuildSetting::WeiboAppKey, "1234567890");
    KvBuildSettings::shared().set(KvBuildSetting::WeiboRedirectUrl, "https://example.org/cb");
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    MySocialManager::sharedSocialManager()->loadSocialPlugin();
    ASSERT_NE(plugin(), nullptr);
    EXPECT_TRUE(boxes_.empty());
    // The pairs arrive as name=value joined by a comma, with the app key ahead of the redirect
    // address.
    EXPECT_EQ(plugin()->calls().back(),
              "configureDeveloperInfo WeiboAppKey=1234567890,WeiboRedirectUrl=https://example.org/cb");
}

TEST_F(MySocialManagerTest, ASecondLoadConfiguresAgainAndKeepsTheListener) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    auto* manager = MySocialManager::sharedSocialManager();
    manager->loadSocialPlugin();
    // Kept to show that the second load reuses the listener rather than making a new one.
    MyShareResult* first = manager->listener();
    manager->loadSocialPlugin();
    EXPECT_EQ(manager->listener(), first);
    // Two loads at two calls each give four, so the second load configures the plug-in again in
    // full.
    EXPECT_EQ(plugin()->calls().size(), 4u);
}

TEST_F(MySocialManagerTest, WithoutThePluginLoadingLeavesNothingLoaded) {
    auto* manager = MySocialManager::sharedSocialManager();
    manager->loadSocialPlugin();
    EXPECT_EQ(manager->plugin(), nullptr);
    // The listener is made even when the plug-in can't be found, so a non-null listener does not
    // mean that loading worked.
    EXPECT_NE(manager->listener(), nullptr);
    // The developer info is empty here as well, but the warning is shown only when there is a
    // plug-in to configure.
    EXPECT_TRUE(boxes_.empty());
    manager->shareByMode({{"text", "hello"}}, WeiboShare);  // nothing to share through: no crash
}

// Shares reach the plug-in only in Weibo mode and only once it is loaded.
TEST_F(MySocialManagerTest, SharesGoToThePluginOnlyInWeiboModeOnceLoaded) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    auto* manager = MySocialManager::sharedSocialManager();
    // Nothing is loaded yet, so this share has no plug-in to go to and must simply return.
    manager->shareByMode({{"text", "before load"}}, WeiboShare);
    manager->loadSocialPlugin();
    // Counted after the load, so the load's own calls don't blur the check that the other modes
    // add none.
    const size_t afterLoad = plugin()->calls().size();
    // The last mode is cast from a bare 7 to show that a number outside the named modes used here
    // is ignored as well.
    for (const MyShareMode mode : {NoneShare, WeChatShare, static_cast<MyShareMode>(7)})
        manager->shareByMode({{"text", "other mode"}}, mode);
    EXPECT_EQ(plugin()->calls().size(), afterLoad);
    manager->shareByMode({{"text", "hello"}}, WeiboShare);
    EXPECT_EQ(plugin()->calls().back(), "share text=hello");
}

TEST_F(MySocialManagerTest, ShareOutcomesShowTheMessageUnderTheirTitle) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    KvBuildSettings::shared().set(KvBuildSetting::WeiboAppKey, "1234567890");
    MySocialManager::sharedSocialManager()->loadSocialPlugin();
    const struct {
        qe::ShareResultCode code;
        const char* title;
    } cases[] = {
        {qe::ShareResultCode::Success, "Share Successed"},
        {qe::ShareResultCode::Fail, "Share Failed"},
        {qe::ShareResultCode::Cancel, "Share Failed"},
        {qe::ShareResultCode::Timeout, "Share Failed"},
    };
    for (const auto& c : cases) {
        // Drops the box of the previous outcome, and any shown while loading, so that the size of
        // 1 below belongs to this outcome alone.
        boxes_.clear();
        plugin()->deliverResult(c.code, "posted");
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].first, c.title);
        EXPECT_EQ(boxes_[0].second, "posted");
    }
}

TEST_F(MySocialManagerTest, UnloadWhenNothingIsLoadedChangesNothing) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    auto* manager = MySocialManager::sharedSocialManager();
    // Unloading is tried before a first load and again after an unload; both must leave the
    // manager usable and its plug-in null.
    manager->unloadSocialPlugin();
    EXPECT_EQ(manager->plugin(), nullptr);
    manager->loadSocialPlugin();
    manager->unloadSocialPlugin();
    EXPECT_EQ(manager->plugin(), nullptr);
    EXPECT_EQ(plugin(), nullptr);
    manager->unloadSocialPlugin();
}

TEST_F(MySocialManagerTest, PurgeWithoutAnInstanceStillEndsTheBridge) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    // Loaded straight through the registry, so the manager has not been created when the purge
    // runs. The purge must unload by itself, without relying on an instance.
    qe::PluginRegistry::shared().load("SocialWeibo");
    MySocialManager::purgeManager();
    EXPECT_EQ(plugin(), nullptr);
    // By now there is neither an instance nor a loaded plug-in, and a repeated purge must still be
    // harmless.
    MySocialManager::purgeManager();
}

TEST_F(MySocialManagerTest, PurgeDestroysTheInstanceAndUnloads) {
    h().providePlugin<qe::RecordingSocialPlugin>("SocialWeibo");
    auto* first = MySocialManager::sharedSocialManager();
    first->loadSocialPlugin();
    MySocialManager::purgeManager();
    EXPECT_EQ(plugin(), nullptr);
    // The state is checked rather than the address, since a new instance may be allocated where
    // the old one stood. The pointer in first is dangling from the purge on.
    auto* second = MySocialManager::sharedSocialManager();
    EXPECT_EQ(second->plugin(), nullptr);
    EXPECT_EQ(second->listener(), nullptr);
}

}  // namespace
