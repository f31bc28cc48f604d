// One rule for a page that cannot be built: its scene() gives null, never an empty page.
#include "pagekit/SpellPageScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "classic/SpellGamePage.h"
#include "data/SPELL_GAME_TYPE.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testing/HarnessTest.h"
#include "testmode/SpellTestPage.h"

namespace {

TEST(SpellPageSceneTest, WrapsAPageAndPassesNullOn) {
    EXPECT_EQ(spellPageScene(nullptr), nullptr);
}

// Pages whose set-up needs their pictures, on an asset root that has none.
class PageWithoutAssetsTest : public qe::HarnessTest {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        const std::string root = std::string(QUORBLE_TEST_OUTPUT_DIR) + "/no-assets";
        std::filesystem::create_directories(root);
        qe::EngineHarness::Options options;
        options.assetRoot = root;
        return options;
    }
};

TEST_F(PageWithoutAssetsTest, AFailedSetUpGivesNoPage) {
    struct Case {
        const char* name;
        std::function<qe::Scene*()> scene;
    };
    const Case cases[] = {
        {"test game", [] { return SpellTestPage::scene(SPELL_GAME_TEST_EASY); }},
        {"classic game of two letters", [] { return SpellGamePage::scene(2); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scene(), nullptr) << c.name;
}

}  // namespace
