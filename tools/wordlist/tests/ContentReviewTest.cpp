/*
 * Pins down the text formats of the review files by parsing short inline texts, with no files
 * read. Each parser is shown an accepted text, whose resulting container is compared whole or
 * queried, and texts it must refuse. For the line-based formats the exact error message, with its
 * line number, is part of what is checked, so rewording a message in the parser means changing it
 * here.
 */
#include "ContentReview.h"

#include <gtest/gtest.h>

namespace {

using wordlist::BlockAction;
using wordlist::BlockList;

TEST(ContentReviewBlockList, ReadsEachActionAndTheSensesOfEveryMeaning) {
    const char* text =
        "# a comment\n"
        "\n"
        "*      senses <忌>|<粗>\n"
        "shit   drop    # profanity\n"
        "hell   keep\n"
        "goose  senses 性交 | 与...性交\n";
    BlockList list;
    std::string error;
    ASSERT_TRUE(wordlist::parseBlockList(text, list, error)) << error;
    EXPECT_TRUE(list.drops("shit"));
    EXPECT_FALSE(list.drops("hell"));
    EXPECT_FALSE(list.drops("goose"));
    EXPECT_FALSE(list.drops("tea"));
    EXPECT_EQ(list.words.at("hell").action, BlockAction::Keep);
    // The senses of the * line come first, then the word's own, with the spaces around the bar
    // trimmed. A word without a line, such as "tea", gets those of the * line alone.
    EXPECT_EQ(list.sensesOf("goose"), (std::vector<std::string>{"<忌>", "<粗>", "性交", "与...性交"}));
    EXPECT_EQ(list.sensesOf("tea"), (std::vector<std::string>{"<忌>", "<粗>"}));
}

TEST(ContentReviewBlockList, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tea drop\nShit drop\n", "line 2: the word must be lower-case letters or *"},
        {"tea hide\n", "line 1: the action must be drop, keep or senses"},
        {"tea senses\n", "line 1: senses needs the texts of the senses to drop"},
        {"tea senses | \n", "line 1: senses needs the texts of the senses to drop"},
        {"tea drop 茶\n", "line 1: only senses takes texts"},
        {"* drop\n", "line 1: * only takes senses"},
        {"tea drop\n\ntea keep\n", "line 3: the word has a line already"},
    };
    for (const Case& c : cases) {
        BlockList list;
        std::string error;
        EXPECT_FALSE(wordlist::parseBlockList(c.text, list, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ContentReviewFirstSenses, OneLinePerWord) {
    wordlist::FirstSenses senses;
    std::string error;
    ASSERT_TRUE(
        wordlist::parseFirstSenses("old   a. 老的, 旧的  # the adjective\nwell adv. 好\n", senses, error))
        << error;
    EXPECT_EQ(senses, (wordlist::FirstSenses{{"old", "a. 老的, 旧的"}, {"well", "adv. 好"}}));
    EXPECT_FALSE(wordlist::parseFirstSenses("old\n", senses, error));
    EXPECT_EQ(error, "line 1: a word and the line its meaning starts with");
    // Empties what the earlier parses left, so the duplicate reported next can only come from the
    // text itself, on its second line.
    senses.clear();
    EXPECT_FALSE(wordlist::parseFirstSenses("old a. 老的\nold a. 旧的\n", senses, error));
    EXPECT_EQ(error, "line 2: the word has a line already");
}

TEST(ContentReviewSpellings, OneLinePerWordWithTwoSpellingsOrMore) {
    wordlist::SpellingGroups groups;
    std::string error;
    ASSERT_TRUE(
        wordlist::parseSpellings("hooray  hurrah hurray  # cheers\n\nwhisky whiskey\n", groups, error))
        << error;
    EXPECT_EQ(groups, (wordlist::SpellingGroups{{"hooray", "hurrah", "hurray"}, {"whisky", "whiskey"}}));
    const std::pair<const char*, const char*> bad[] = {
        {"hooray\n", "line 1: two spellings or more of one word"},
        {"whisky whiskey\nOkay okey\n", "line 2: \"Okay\" is no lower-case word"},
    };
    for (const auto& [text, message] : bad) {
        // A new container for each text, so no group of an earlier case can influence the result.
        wordlist::SpellingGroups none;
        EXPECT_FALSE(wordlist::parseSpellings(text, none, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(ContentReviewPackageWords, KeepsTheWordsAListCanHold) {
    std::set<std::string> words;
    ASSERT_TRUE(wordlist::parsePackageWords(
        R"({"words":["ahole","Ass Monkey","Biatch","c0ck","ass","cock-head","xxxxxxxx","a\"b","ok"]})",
        words));
    // Three of the nine entries remain. "Biatch" is kept in lower case; entries with a space,
    // digit, hyphen or quote go, as do the one of eight letters and the one of two.
    EXPECT_EQ(words, (std::set<std::string>{"ahole", "biatch", "ass"}));
    words.clear();
    // A missing "words" key and an empty text are failures, not empty lists.
    EXPECT_FALSE(wordlist::parsePackageWords(R"({"list":["ass"]})", words));
    EXPECT_FALSE(wordlist::parsePackageWords("", words));
}

}  // namespace
