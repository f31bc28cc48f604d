// The monkey: random taps, drags, keys and waits over every page the menu leads to, from a
// seed that is printed, with the back key always able to bring the menu back. CI runs a short
// one; QUORBLE_MONKEY_FRAMES asks for a longer run and QUORBLE_MONKEY_SEED repeats one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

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
            h().advance(1.0);
            frames += 61;
        }
        return onMenu();
    }

    std::map<std::string, long> visits;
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
            // Letters play the game pages; digits start the modes from the menu.
            static const std::string kTyped = "abcdefghijklmnopqrstuvwxyz123456789";
            h().type(std::string(
                1, kTyped[std::uniform_int_distribution<std::size_t>(0, kTyped.size() - 1)(rng)]));
            frames += 1;
        } else {
            // Mostly short waits; now and then long enough for a countdown to run out.
            const double seconds = chance(3) ? uniform(5, 40) : uniform(0.1f, 2.0f);
            h().advance(seconds);
            frames += static_cast<long>(seconds * 60);
        }
        for (const auto& page : showing())
            ++visits[page];
        if (actions % 40 == 0) {
            ASSERT_TRUE(backToMenu(frames))
                << "seed " << seed << ", action " << actions << ": the back key did not lead to the menu";
        }
    }
    ASSERT_TRUE(backToMenu(frames)) << "seed " << seed;
    std::printf("monkey: %ld frames, %ld actions; pages seen (actions on each):", frames, actions);
    for (const auto& [page, count] : visits)
        std::printf(" %s %ld", page.c_str(), count);
    std::printf("\n");
    EXPECT_GT(visits["SpellMenuPage"], 0);
}

}  // namespace
