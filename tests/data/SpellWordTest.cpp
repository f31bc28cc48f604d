/*
 * Checks the record of a single word: how its texts go into buffers of fixed size and how guesses
 * are compared with its answers. setAnswerList keeps the raw text and also fills the list of
 * entries, and a guess counts only if it equals a whole entry. Meanings lose their line breaks and
 * may be shortened, but not inside a character.
 */
#include "data/SpellWord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "testing/LogCapture.h"

namespace {

class SpellWordTest : public ::testing::Test {
protected:
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

// The first byte of a character tells how many follow: 茶 is E8 8C B6, and 0xE8 >> 4 is 14, so two
// more are expected. A byte that can't begin a character gives -1.
bool validUtf8(const char* s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        int extra = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
        if (extra < 0)
            return false;
        ++p;
        for (; extra > 0; --extra, ++p) {
            // In a text cut inside a character the closing zero turns up here. It fails the test,
            // which also keeps the loop from reading past the end.
            if ((*p & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

TEST_F(SpellWordTest, NewRecordIsEmpty) {
    SpellWord w;
    EXPECT_EQ(w.wid, 0);
    EXPECT_EQ(w.len, 0);
    EXPECT_FALSE(w.used);
    EXPECT_STREQ(w.word, "");
    EXPECT_STREQ(w.answerList, "");
    EXPECT_STREQ(w.cndesc, "");
    EXPECT_TRUE(w.answers.empty());
    EXPECT_FALSE(w.isRightAnswer("tea"));
}

TEST_F(SpellWordTest, AnswerListSplitsAtEverySeparator) {
    struct Case {
        const char* text;
        std::vector<std::string> answers;
    };
    // Empty pieces give no entry, and the last entry needs no separator after it.
    const Case cases[] = {
        {"eat;tea;ate;", {"eat", "tea", "ate"}},
        {";;eat;;tea", {"eat", "tea"}},
        {"tea", {"tea"}},
        {";", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SpellWord w;
        w.setAnswerList(c.text);
        EXPECT_STREQ(w.answerList, c.text);
        EXPECT_EQ(w.answers, c.answers) << c.text;
    }
}

TEST_F(SpellWordTest, RightAnswerIsAnExactMatchOfOneEntry) {
    SpellWord w;
    w.setAnswerList("eat;tea;ate;");
    const std::pair<const char*, bool> cases[] = {{"tea", true},  {"ate", true},   {"tae", false},
                                                  {"Tea", false}, {"te", false},   {"teas", false},
                                                  {"", false},    {nullptr, false}};
    for (const auto& [text, right] : cases)
        EXPECT_EQ(w.isRightAnswer(text), right) << (text ? text : "null");
}

TEST_F(SpellWordTest, MissingAnswerListChangesNothing) {
    SpellWord w;
    w.setAnswerList(nullptr);
    EXPECT_STREQ(w.answerList, "");
    EXPECT_TRUE(w.answers.empty());
}

TEST_F(SpellWordTest, SplitAppendsWithoutClearing) {
    SpellWord w;
    w.setAnswerList("eat;");
    w.split("tea,ate", ",");
    EXPECT_EQ(w.answers, (std::vector<std::string>{"eat", "tea", "ate"}));
}

TEST_F(SpellWordTest, LineBreaksOfTheMeaningBecomeBlanks) {
    SpellWord w;
    w.setCndesc("a\r\nb");
    EXPECT_STREQ(w.cndesc, "a  b");
    EXPECT_EQ(log_->lines(), (std::vector<std::string>{"src1 is crlf", "src2 is crlf"}));
}

TEST_F(SpellWordTest, OverlongTextsAreCutInsideTheirBuffers) {
    SpellWord w;
    w.setWord("abcdefghijk");
    EXPECT_STREQ(w.word, "abcdefg");

    const std::string answers = std::string(200, 'a') + ";";
    w.setAnswerList(answers.c_str());
    EXPECT_EQ(std::strlen(w.answerList), 127u);

    std::string meaning;
    while (meaning.size() < 700)
        meaning += "茶";
    w.setCndesc(meaning.c_str());
    const size_t n = std::strlen(w.cndesc);
    // With three bytes to a character, 170 of them fill 510 of the 511 usable bytes. The lower
    // bound allows for the loss of at most two bytes of a cut character.
    EXPECT_LE(n, 511u);
    EXPECT_GE(n, 509u);
    EXPECT_TRUE(validUtf8(w.cndesc)) << "cut inside a character";
}

}  // namespace
