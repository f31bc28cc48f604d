// Spaced review on a real word book and word list, with the clock set by the test: the
// Leitner steps, forty days of sessions, and what one session reads and writes.
#include "learning/SpellReviewWords.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "data/SpellClock.h"
#include "learning/LearningTestSupport.h"

namespace {

using learningtest::noonOf;
constexpr std::int64_t kStart = 20000;

TEST(SpellReviewSchedule, LeitnerSteps) {
    using Place = SpellReviewSchedule::Place;
    struct Case {
        const char* name;
        Place was;
        bool right;
        Place now;  // answered on day 100
    };
    const Case cases[] = {
        {"right in box 1 moves to box 2, due in 2 days", {1, 100, false}, true, {2, 102, false}},
        {"right in box 5 moves to box 6, due in 32 days", {5, 90, false}, true, {6, 132, false}},
        {"right in the last box is learned", {6, 100, false}, true, {6, 100, true}},
        {"wrong in box 4 goes back to box 1", {4, 100, false}, false, {1, 101, false}},
        {"wrong in box 1 stays in box 1", {1, 99, false}, false, {1, 101, false}},
        {"a box out of range counts as box 1", {17, 100, false}, true, {2, 102, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpellReviewSchedule::answered(c.was, c.right, 100), c.now);
    }
    EXPECT_EQ(SpellReviewSchedule::missed(100), (Place{1, 101, false}));
    EXPECT_FALSE(SpellReviewSchedule::isDue({6, 50, true}, 100)) << "a learned word is never due";
}

TEST(SpellReviewSchedule, LocalDaysFollowTheCalendar) {
    EXPECT_EQ(spellLocalDay(noonOf(0)), 0);
    EXPECT_EQ(spellLocalDay(noonOf(kStart)), kStart);
    EXPECT_EQ(spellLocalDay(noonOf(kStart) + 11 * 3600 + 59 * 60), kStart) << "23:59 the same day";
    EXPECT_EQ(spellLocalDay(noonOf(kStart) + 12 * 3600 + 60), kStart + 1) << "00:01 the next";
}

class SpellReviewWordsTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        learningtest::writeList(data("list.db"),
                                {{"tea", 0, "tiː"}, {"oak", 0, "əʊk"}, {"apple", 0, "ˈæpl"}});
        store_ = std::make_unique<WordDB>("list.db");
        book_ = std::make_unique<SpellWordBook>(
            data(SpellWordBook::kFileName).string(),
            [this](const std::string& w) { return store_->isWordExist(w.c_str()); });
    }
    void TearDown() override {
        spellSetClock(nullptr);
        DataTest::TearDown();
    }
    // One session on the clock's day: every due word asked, answered by `answer`. Returns
    // the words asked, in order.
    std::vector<std::string> session(const std::function<bool(const std::string&)>& answer) {
        SpellReviewWords review(*book_, *store_, spellToday());
        std::vector<std::string> asked;
        while (std::unique_ptr<SpellWord> word = review.next()) {
            asked.push_back(word->word);
            EXPECT_TRUE(review.answer(word->word, answer(word->word)));
        }
        return asked;
    }

    std::unique_ptr<WordDB> store_;
    std::unique_ptr<SpellWordBook> book_;
};

// Tea is always answered right, oak is answered wrong on its third review: forty days with
// a session each noon show on which days each comes up.
TEST_F(SpellReviewWordsTest, FortyDaysOfSessions) {
    ASSERT_TRUE(book_->addMissed("tea", 3, noonOf(kStart)));
    ASSERT_TRUE(book_->addMissed("oak", 3, noonOf(kStart)));
    std::map<std::string, std::vector<int>> askedOn;
    int oakReviews = 0;
    for (int day = 0; day < 40; ++day) {
        spellSetClock([day] { return noonOf(kStart + day); });
        for (const std::string& word :
             session([&](const std::string& w) { return w != "oak" || ++oakReviews != 3; }))
            askedOn[word].push_back(day);
    }
    // Boxes 1 to 5 after days 0, 1, 3, 7 and 15; box 6 is due on day 63, after the run.
    EXPECT_EQ(askedOn["tea"], (std::vector<int>{1, 3, 7, 15, 31}));
    // Wrong on day 7: back to box 1, then the steps again from there.
    EXPECT_EQ(askedOn["oak"], (std::vector<int>{1, 3, 7, 8, 10, 14, 22, 38}));
    EXPECT_EQ(book_->find("tea")->place, (SpellReviewSchedule::Place{6, kStart + 63, false}));

    // Right once more in the last box: learned, in the book and never due again.
    spellSetClock([] { return noonOf(kStart + 63); });
    EXPECT_EQ(session([](const std::string&) { return true; }), std::vector<std::string>{"tea"});
    EXPECT_TRUE(book_->find("tea")->place.learned);
    spellSetClock([] { return noonOf(kStart + 400); });
    EXPECT_EQ(session([](const std::string&) { return true; }), std::vector<std::string>{"oak"});
    EXPECT_EQ(book_->counts(kStart + 400).learned, 2);
}

TEST_F(SpellReviewWordsTest, ASessionKeepsTheDayItStartedOn) {
    ASSERT_TRUE(book_->addMissed("tea", 3, noonOf(kStart)));
    std::int64_t now = noonOf(kStart + 1) + 11 * 3600 + 59 * 60;  // 23:59 of the due day
    spellSetClock([&] { return now; });
    SpellReviewWords review(*book_, *store_, spellToday());
    std::unique_ptr<SpellWord> word = review.next();
    ASSERT_TRUE(word);
    now += 5 * 60;  // past midnight while the word is on screen
    ASSERT_TRUE(review.answer("tea", true));
    EXPECT_EQ(book_->find("tea")->place.dueDay, kStart + 1 + 2) << "scheduled from the session's day";
}

TEST_F(SpellReviewWordsTest, AsksTheLongestOverdueFirstAndSkipsWordsTheListLost) {
    ASSERT_TRUE(book_->addMissed("apple", 3, noonOf(kStart + 2)));
    ASSERT_TRUE(book_->addMissed("tea", 3, noonOf(kStart)));
    // A word kept by an older list: the review skips it with a log line.
    datatest::sql(data(SpellWordBook::kFileName), "insert into words values('zyx', 3, 1, 1, 1, 1, 0, 0);");
    SpellReviewWords review(*book_, *store_, kStart + 5);
    EXPECT_EQ(review.total(), 3);
    std::vector<std::string> asked;
    while (std::unique_ptr<SpellWord> word = review.next())
        asked.push_back(word->word);
    EXPECT_EQ(asked, (std::vector<std::string>{"tea", "apple"}));
    EXPECT_TRUE(log_->contains("\"zyx\" is not in the word list; skipped"));
}

TEST(SpellReviewWordsShuffle, LettersComeInAnotherOrderWheneverTheyCan) {
    srand48(7);
    for (const std::string word : {"tea", "ab", "apple", "eel", "ooze"})
        for (int round = 0; round < 200; ++round) {
            std::string letters = SpellReviewWords::shuffled(word);
            EXPECT_NE(letters, word);
            std::string sortedWord = word;
            std::sort(letters.begin(), letters.end());
            std::sort(sortedWord.begin(), sortedWord.end());
            ASSERT_EQ(letters, sortedWord);
        }
    EXPECT_EQ(SpellReviewWords::shuffled("aaa"), "aaa");
    EXPECT_EQ(SpellReviewWords::shuffled("a"), "a");
}

}  // namespace
