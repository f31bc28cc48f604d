/*
 * Checks that the set holds exactly the short texts inserted, first with hand-picked edge cases,
 * then with generated five-letter words looked up only after the last insert.
 */
#include "wordtools/ShortWordSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShortWordSetTest, HoldsExactlyTheShortTextsAdded) {
    ShortWordSet set;
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains("tea"));
    for (const char* w : {"tea", "eat", "a", "strange", "tea"})
        set.insert(w);
    // The empty and the eleven-letter text must be ignored: the table below expects both to be
    // absent.
    set.insert("");
    set.insert("toolongword");
    const std::pair<const char*, bool> cases[] = {
        {"tea", true},   {"eat", true},  {"a", true}, {"strange", true},      {"ate", false},   {"te", false},
        {"teas", false}, {"Tea", false}, {"", false}, {"toolongword", false}, {"strang", false}};
    for (const auto& [text, held] : cases)
        EXPECT_EQ(set.contains(text), held) << text;
    // Same bytes, other length: "a" followed by a zero byte is not "a".
    EXPECT_FALSE(set.contains(std::string_view("a\0", 2)));
    set.clear();
    EXPECT_FALSE(set.contains("tea"));
}

TEST(ShortWordSetTest, KeepsEverythingAcrossGrowth) {
    ShortWordSet set;
    std::string word = "aaaaa";
    std::vector<std::string> added;
    for (int i = 0; i < 5000; ++i) {
        // Each step overwrites one letter of the previous word: i = 5 puts (35 + 1) % 26 = 10,
        // 'k', at position 0.
        word[i % 5] = static_cast<char>('a' + (i * 7 + i / 5) % 26);
        set.insert(word);
        added.push_back(word);
    }
    for (const auto& w : added)
        ASSERT_TRUE(set.contains(w)) << w;
    // Six letters, so it cannot match any word added above.
    EXPECT_FALSE(set.contains("zzzzzz"));
}

}  // namespace
