// The monkey: random taps, drags, keys and waits over every page the menu leads to, from a
// seed that is printed, with the back key always able to bring the menu back and every letter
// tile drawn at full scale once its word has had its time to appear. CI runs a short one;
// QUORBLE_MONKEY_FRAMES asks for a longer run and QUORBLE_MONKEY_SEED repeats one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "classic/SpellGamePage.h"
#include "core/Director.h"
#include "data/SpellWord.h"
#include "devtools/TileKinds.h"
#include "front/MenuStage.h"

namespace {

// The pages and layers the menu leads to, by game class.
const char* const kPages[] = {"SpellMenuPage",      "SpellGamePage",        "SpellScorePage",
                              "SpellTimedPage",     "SpellTimedScorePage",  "SpellTestPage",
                              "SpellTestScorePage", "SpellLeaderboardPage", "SpellPauseLayer"};

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Game time after the last input or page change by which every word has been dealt (at most
// 1.2 s after the input that finished the last one, with a page's entrance fade before it)
// and its tiles have grown in (within a second of the deal).
constexpr double kSettleSeconds = 3.5;

// The seed also picks the language: the Chinese menu offers the test modes too.
unsigned monkeySeed() {
    static const auto seed = static_cast<unsigned>(envNumber("QUORBLE_MONKEY_SEED", std::random_device{}()));
    return seed;
}

class MonkeyTest : public MenuStage {
protected:
    qe::EngineHarness::Options harnessOptions() const override {
        qe::EngineHarness::Options options;
        options.language = monkeySeed() % 2 ? qe::Language::Chinese : qe::Language::English;
        return options;
    }

    // The pages showing now; counted into `visits`.
    std::vector<std::string> showing() {
        std::vector<std::string> out;
        for (const char* page : kPages) {
            if (h().find(std::string("class=") + page))
                out.push_back(page);
        }
        return out;
    }
    bool onMenu() {
        const auto pages = showing();
        return pages.size() == 1 && pages[0] == "SpellMenuPage";
    }
    // The back key, a second of game time after each press, until the menu shows.
    bool backToMenu(long& frames) {
        for (int press = 0; press < 12; ++press) {
            if (onMenu())
                return true;
            h().key("back");
            unsettle();
            h().advance(1.0);
            frames += 61;
        }
        return onMenu();
    }

    // The first letter tile on stage drawn at other than full scale while nothing scales it
    // (or, with `settled`, at all), described; empty when there is none. A classic page's
    // tiles wait at scale 0 for its first word. `shown` counts the tiles looked at.
    std::string tileAtWrongScale(bool settled, int& shown) {
        for (const char* kind : {"SpellLetterButton", "TimedLetterButton"}) {
            for (qe::Node* tile : h().findAll(std::string("class=") + kind)) {
                const auto* game = dynamic_cast<const SpellGamePage*>(tile->parent());
                if (!isShown(tile) || (game != nullptr && game->curWord == nullptr))
                    continue;
                ++shown;
                const int running = tile->numberOfRunningActions();
                if ((tile->scaleX() == 1 && tile->scaleY() == 1) || (running > 0 && !settled))
                    continue;
                char text[160];
                const auto facts = qe::TileKinds::tileOf(*tile);
                std::snprintf(text, sizeof text, "%s \"%s\" at scale %g, %g with %d actions running", kind,
                              facts ? facts->letter.c_str() : "", tile->scaleX(), tile->scaleY(), running);
                return text;
            }
        }
        return "";
    }
    static bool isShown(const qe::Node* node) {
        for (; node != nullptr; node = node->parent()) {
            if (!node->isVisible())
                return false;
        }
        return true;
    }
    // A tile that nothing scales is at full scale; once the page has been left alone for
    // kSettleSeconds, every tile on it is.
    void checkTiles(unsigned seed, long actions) {
        if (qe::Director::shared().isInTransition())
            unsettle();
        const bool settled = h().now() - settleFrom_ >= kSettleSeconds;
        int shown = 0;
        const std::string wrong = tileAtWrongScale(settled, shown);
        if (shown == 0)
            return;
        ++tileChecks;
        settledChecks += settled;
        EXPECT_EQ(wrong, "") << "seed " << seed << ", action " << actions << ", pages "
                             << ::testing::PrintToString(showing());
    }
    // Input or a page change just came: the tiles have their time to appear from now.
    void unsettle() { settleFrom_ = h().now(); }

    std::map<std::string, long> visits;
    long tileChecks = 0;
    long settledChecks = 0;

private:
    double settleFrom_ = 0;
};

TEST_F(MonkeyTest, RandomPlayNeverBreaksAndBackAlwaysLeadsToTheMenu) {
    const long targetFrames = envNumber("QUORBLE_MONKEY_FRAMES", 3000);
    const unsigned seed = monkeySeed();
    std::printf("monkey: seed %u, %ld frames, %s (QUORBLE_MONKEY_SEED=%u repeats this run)\n", seed,
                targetFrames, seed % 2 ? "Chinese" : "English", seed);
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };

    showMenu();
    long frames = 0;
    long actions = 0;
    while (frames < targetFrames) {
        ++actions;
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
        if (roll < 78)
            unsettle();
        if (roll < 45) {
            // Taps land on what the page offers more often than on empty space.
            std::vector<qe::Node*> targets = h().findAll("class=ImageButton");
            for (qe::Node* tile : h().findAll("class=SpellLetterButton"))
                targets.push_back(tile);
            if (!targets.empty() && chance(70)) {
                h().tapNode(targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng)]);
            } else {
                h().tap({uniform(-20, 660), uniform(-20, 1156)});
            }
            frames += 2;
        } else if (roll < 60) {
            const float seconds = uniform(0.05f, 0.6f);
            h().drag({uniform(0, 640), uniform(0, 1136)}, {uniform(0, 640), uniform(0, 1136)}, seconds);
            frames += 2 + static_cast<long>(seconds * 60);
        } else if (roll < 70) {
            static const char* const kKeys[] = {"back", "menu", "backspace", "enter"};
            h().key(kKeys[std::uniform_int_distribution<int>(0, 3)(rng)]);
            frames += 1;
        } else if (roll < 78) {
            // Letters play the game pages; digits start the modes from the menu. A classic
            // word is often spelled right, on the keyboard or with taps, so the next word is
            // dealt while other input goes on.
            auto* game = h().find<SpellGamePage>("class=SpellGamePage");
            if (game != nullptr && game->curWord != nullptr && chance(50)) {
                const std::string word = game->curWord->word;
                const double before = h().now();
                if (chance(50))
                    h().typeKeys(word);
                else
                    h().type(word);
                frames += std::lround((h().now() - before) * 60);
            } else {
                static const std::string kTyped = "abcdefghijklmnopqrstuvwxyz123456789";
                h().type(std::string(
                    1, kTyped[std::uniform_int_distribution<std::size_t>(0, kTyped.size() - 1)(rng)]));
                frames += 1;
            }
        } else {
            // Mostly short waits; now and then long enough for a countdown to run out.
            const double seconds = chance(3) ? uniform(5, 40) : uniform(0.1f, 2.0f);
            h().advance(seconds);
            frames += static_cast<long>(seconds * 60);
        }
        for (const auto& page : showing())
            ++visits[page];
        checkTiles(seed, actions);
        if (actions % 40 == 0) {
            // Left alone, whatever page shows settles with its tiles grown in.
            h().advance(kSettleSeconds);
            frames += static_cast<long>(kSettleSeconds * 60);
            checkTiles(seed, actions);
            ASSERT_TRUE(backToMenu(frames))
                << "seed " << seed << ", action " << actions << ": the back key did not lead to the menu";
        }
    }
    ASSERT_TRUE(backToMenu(frames)) << "seed " << seed;
    std::printf(
        "monkey: %ld frames, %ld actions, tiles checked %ld times (%ld settled); pages seen (actions on "
        "each):",
        frames, actions, tileChecks, settledChecks);
    for (const auto& [page, count] : visits)
        std::printf(" %s %ld", page.c_str(), count);
    std::printf("\n");
    EXPECT_GT(visits["SpellMenuPage"], 0);
}

}  // namespace
