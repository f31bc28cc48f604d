// Checks on the content of the word list the build ships, against the reviewed data the
// builder reads: what a student may be shown and what test mode may ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "ContentReview.h"
#include "DictionaryBuilder.h"
#include "PhoneticField.h"
#include "data/DataTestSupport.h"

namespace {

namespace fs = std::filesystem;
using datatest::rows;

const fs::path kShipped = fs::path(QUORBLE_TEST_ASSET_DIR) / "wordlist_1_0_0.db";
const fs::path kData = QUORBLE_WORDLIST_DATA_DIR;

// One row of the shipped list as the tests see it. The code below treats answer as words that each
// end in ';', and meaning as one or more lines split by '\n', the first of which is the leading
// sense.
struct Row {
    std::string word;
    std::string answer;
    std::string meaning;
    // Comes from the hard column. bandOf() turns it into a test band, and a negative band means
    // test mode does not draw the word.
    int grade = 0;
};

class ShippedContentTest : public ::testing::Test {
protected:
    // Runs once before the tests of this suite, so the database is read a single time and the
    // tests share list_. Clearing first keeps a repeated run in the same process from doubling the
    // rows.
    static void SetUpTestSuite() {
        list_.clear();
        for (const std::string& line :
             rows(kShipped, "select word, answer, hard, cn from wordlist order by wid;")) {
            // The meaning may hold '|' no more than a word does: split on the first three.
            Row row;
            // For "dog|dog;god;|2|x" the bars are at 3, 12 and 14, which gives word "dog", answer
            // "dog;god;", grade 2 and meaning "x". The meaning is selected last so that whatever
            // follows the third bar, line breaks included, stays in it.
            size_t a = line.find('|');
            size_t b = line.find('|', a + 1);
            size_t c = line.find('|', b + 1);
            row.word = line.substr(0, a);
            row.answer = line.substr(a + 1, b - a - 1);
            row.grade = std::stoi(line.substr(b + 1, c - b - 1));
            row.meaning = line.substr(c + 1);
            list_.push_back(std::move(row));
        }
    }
    // A fatal failure here keeps the test body from running. Without the check for an empty list,
    // the tests that only loop over rows would pass having checked nothing.
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(kShipped)) << kShipped << " was not built";
        ASSERT_FALSE(list_.empty());
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // read the list is still returned, so the caller has to check that it holds words.
    static wordlist::BlockList blockList() {
        wordlist::BlockList list;
        EXPECT_TRUE(wordlist::readBlockList((kData / "blocklist.txt").string(), list, stderr));
        return list;
    }
    // The test band of each band word: what test mode draws from.
    static std::map<int, std::vector<const Row*>> bands() {
        // The pointers lead into list_, which must not grow or be reordered while a result of this
        // function is in use.
        std::map<int, std::vector<const Row*>> out;
        for (const Row& row : list_) {
            if (wordlist::bandOf(row.grade) >= 0)
                out[wordlist::bandOf(row.grade)].push_back(&row);
        }
        return out;
    }
    static std::vector<Row> list_;
};

std::vector<Row> ShippedContentTest::list_;

TEST_F(ShippedContentTest, NoBlockedWordInAnyRowAnswerListOrMeaning) {
    const wordlist::BlockList blocks = blockList();
    ASSERT_FALSE(blocks.words.empty());
    // Only words whose action is Drop are banned outright. A word blocked in some other way may
    // keep its row, and its unwanted senses are looked for at the end of the loop.
    std::set<std::string> dropped;
    for (const auto& [word, rule] : blocks.words) {
        if (rule.action == wordlist::BlockAction::Drop)
            dropped.insert(word);
    }
    // Picks out runs of ASCII letters, so Chinese text and punctuation act as separators. Whole
    // runs are compared, and a harmless longer word that contains a blocked one does not fail.
    const std::regex latinWord("[A-Za-z]+");
    for (const Row& row : list_) {
        EXPECT_FALSE(dropped.count(row.word)) << row.word << " is blocked";
        for (auto it = std::sregex_iterator(row.answer.begin(), row.answer.end(), latinWord);
             it != std::sregex_iterator(); ++it)
            EXPECT_FALSE(dropped.count(it->str())) << it->str() << " in the answer list of " << row.word;
        for (auto it = std::sregex_iterator(row.meaning.begin(), row.meaning.end(), latinWord);
             it != std::sregex_iterator(); ++it) {
            // Meanings may write a word with capitals, while the set is searched by exact
            // spelling, so the copy is lowered first.
            std::string text = it->str();
            std::transform(text.begin(), text.end(), text.begin(), ::tolower);
            EXPECT_FALSE(dropped.count(text))
                << text << " in the meaning of " << row.word << ": " << row.meaning;
        }
        // Senses are searched as plain substrings of the whole meaning, so one left on a later
        // line is found too.
        for (const std::string& sense : blocks.sensesOf(row.word))
            EXPECT_EQ(row.meaning.find(sense), std::string::npos) << row.word << " still says " << sense;
    }
}

TEST_F(ShippedContentTest, ReviewedFirstSensesLeadTheirMeanings) {
    wordlist::FirstSenses senses;
    ASSERT_TRUE(wordlist::readFirstSenses((kData / "first-senses.txt").string(), senses, stderr));
    std::map<std::string, const Row*> byWord;
    for (const Row& row : list_)
        byWord[row.word] = &row;
    for (const auto& [word, line] : senses) {
        auto found = byWord.find(word);
        // Has to be fatal, as the next line dereferences the iterator.
        ASSERT_NE(found, byWord.end()) << word << " has a reviewed first sense but no row";
        const std::string& meaning = found->second->meaning;
        const std::string first = meaning.substr(0, meaning.find('\n'));
        // The shipped first line must be a prefix of the reviewed one: shipped "ab" passes against
        // reviewed "abc", but shipped "abc" fails against reviewed "ab".
        EXPECT_EQ(line.substr(0, first.size()), first) << word;
    }
}

TEST_F(ShippedContentTest, NoMeaningHasAnUnmatchedBracket) {
    for (const Row& row : list_) {
        // Walks the meaning line by line, since a bracket must close on the line that opens it.
        // For "ab\ncd" the pieces start at 0 and 3, then start becomes 6, past the size of 5, and
        // the loop ends. A line passes when balanceBrackets() has nothing to change in it.
        size_t start = 0;
        while (start <= row.meaning.size()) {
            size_t end = row.meaning.find('\n', start);
            if (end == std::string::npos)
                end = row.meaning.size();
            const std::string line = row.meaning.substr(start, end - start);
            EXPECT_EQ(wordlist::balanceBrackets(line), line) << row.word;
            start = end + 1;
        }
    }
}

TEST_F(ShippedContentTest, AnagramsOfCommonWordsTheDictionaryKeepsCapitalisedAreAccepted) {
    // The second word of each pair is a common word the dictionary has only as "Pets", "God"
    // or "AIDS"; a word paired with itself only needs its row (words of six letters and more
    // are in no answer list).
    const std::pair<const char*, const char*> pairs[] = {
        {"ship", "hips"},   {"step", "pets"},     {"stop", "pots"},     {"dog", "god"},
        {"sad", "ads"},     {"said", "aids"},     {"maps", "amps"},     {"thorn", "north"},
        {"stain", "saint"}, {"strip", "trips"},   {"veins", "vines"},   {"lope", "pole"},
        {"case", "aces"},   {"core", "core"},     {"vat", "vat"},       {"aims", "aims"},
        {"twins", "twins"}, {"ladies", "ladies"}, {"states", "states"}, {"dives", "dives"},
        {"ups", "ups"},
    };
    // Each group of anagrams has one answer list, on the row of its first word.
    std::set<std::string> words;
    // Maps each word found in an answer list to that whole list, so a group can be reached from
    // any of its members and not just from the row that holds it.
    std::map<std::string, std::string> groupOf;
    for (const Row& row : list_) {
        words.insert(row.word);
        // Steps from one ';' to the next: "dog;god;" gives "dog" from 0 to 3 and "god" from 4 to
        // 7, then no further ';' is found. The first list seen for a word is kept.
        for (size_t at = 0, end; (end = row.answer.find(';', at)) != std::string::npos; at = end + 1)
            groupOf.emplace(row.answer.substr(at, end - at), row.answer);
    }
    for (const auto& [word, anagram] : pairs) {
        ASSERT_TRUE(words.count(anagram)) << anagram << " has no row";
        if (std::string_view(word) == anagram)
            continue;
        // A word in no list yields an empty string here, so the search finds nothing and the test
        // fails as it should. The added ';' stops a longer word that merely begins with the
        // anagram from matching.
        EXPECT_NE(groupOf[word].find(std::string(anagram) + ";"), std::string::npos)
            << word << " is in the answer list " << groupOf[word];
    }
}

TEST_F(ShippedContentTest, TestBandsAskOnlyWordsTheirMeaningAnswers) {
    // A form described through its base word ("tea的复数：...") has no tag of its own.
    const std::regex describedForm("^[a-z]+的[^：\n]*：");
    const wordlist::ScowlLists scowl = wordlist::loadScowlLists(QUORBLE_SCOWL_TEST_DIR, 50);
    // With no British spellings loaded, the variant check at the end would have no pairs to
    // compare.
    ASSERT_FALSE(scowl.britishOnly.empty());
    std::set<std::string> inBands;
    for (const auto& [band, words] : bands()) {
        // Made anew for each band, so two words may share a first sense as long as they sit in
        // different bands.
        std::map<std::string, std::string> byFirstSense;
        for (const Row* row : words) {
            inBands.insert(row->word);
            EXPECT_FALSE(std::regex_search(row->meaning, describedForm)) << row->word << ": " << row->meaning;
            EXPECT_FALSE(wordlist::namesAForm(row->meaning)) << row->word << ": " << row->meaning;
            EXPECT_NE(row->grade, 9) << row->word << " is on no exam list";
            const std::string sense = wordlist::firstSense(row->meaning);
            // When the sense is already taken, emplace leaves the earlier entry and returns it,
            // which lets the message name both words.
            auto [at, fresh] = byFirstSense.emplace(sense, row->word);
            EXPECT_TRUE(fresh) << row->word << " and " << at->second << " both mean " << sense << " in band "
                               << band;
        }
    }
    // inBands covers all the bands together, so two spellings of one word fail even when they fall
    // in different bands.
    for (const auto& [british, american] : wordlist::variantPairs(scowl.britishOnly, scowl.americanOnly))
        EXPECT_FALSE(inBands.count(british) && inBands.count(american)) << british << " and " << american;
}

TEST_F(ShippedContentTest, AQuestionTakesTheWordsOfItsShownMeaning) {
    // Spellings of one word, from the spelling lists and the reviewed file, and words of one
    // first sense; each (asked, typed) pair is answered right.
    const std::pair<const char*, const char*> pairs[] = {
        {"hooray", "hurrah"},   {"hooray", "hurray"}, {"hurrah", "hooray"}, {"realise", "realize"},
        {"realize", "realise"}, {"fibre", "fiber"},   {"colour", "color"},
    };
    for (const auto& [asked, typed] : pairs) {
        // Pairs are directional: accepting "hurrah" for "hooray" and the reverse are separate
        // rows. The count must be exactly 1, so a duplicated row fails as well as a missing one.
        EXPECT_EQ(rows(kShipped, std::string("select count(*) from same_meaning where word = '") + asked +
                                     "' and other = '" + typed + "';"),
                  std::vector<std::string>{"1"})
            << asked << " does not take " << typed;
    }
    std::map<std::string, std::string> senseOf;
    for (const Row& row : list_)
        senseOf.emplace(row.word, wordlist::firstSense(row.meaning));
    for (const std::string& line : rows(kShipped, "select word, other from same_meaning;")) {
        const std::string word = line.substr(0, line.find('|'));
        ASSERT_TRUE(senseOf.count(word)) << word << " takes words but has no row";
    }
    // fright and horror both show 惊骇 first.
    ASSERT_EQ(senseOf["fright"], senseOf["horror"]);
    EXPECT_EQ(rows(kShipped, "select other from same_meaning where word = 'fright' and other = 'horror';"),
              std::vector<std::string>{"horror"});
}

// SQLite keeps the text of the CREATE statement, so the first comparison is exact down to spacing
// and column order; any change to the table's definition shows up here.
TEST_F(ShippedContentTest, TranscriptionsSitInATableOfTheirOwn) {
    // The game's queries and the first-run copy know the list's own table in this form only.
    EXPECT_EQ(
        rows(kShipped, "select sql from sqlite_master where name = 'wordlist';"),
        std::vector<std::string>{
            "CREATE TABLE wordlist(wid integer primary key, word text, answer text default '', len integer, "
            "cn text, used integer default 0, hard integer, subject integer default 0)"});
    // Each line reads name, type, not-null flag and place in the primary key, so word is the key
    // and neither column may be null.
    EXPECT_EQ(rows(kShipped, "select name, type, \"notnull\", pk from pragma_table_info('phonetic');"),
              (std::vector<std::string>{"word|TEXT|1|1", "ipa|TEXT|1|0"}));
    EXPECT_EQ(rows(kShipped, "select count(*) from phonetic where word not in (select word from wordlist);"),
              std::vector<std::string>{"0"});
    std::set<std::string> words;
    for (const Row& row : list_)
        words.insert(row.word);
    const std::vector<std::string> transcribed = rows(kShipped, "select word, ipa from phonetic;");
    // Most words have one; the rest are left to the speech library.
    EXPECT_GT(transcribed.size(), words.size() * 3 / 4);
    std::map<std::string, std::string> ipaOf;
    for (const std::string& line : transcribed) {
        const std::string word = line.substr(0, line.find('|'));
        const std::string ipa = line.substr(line.find('|') + 1);
        ipaOf[word] = ipa;
        // Both functions must leave a shipped transcription as it is, which shows that it is
        // already in the form they produce.
        EXPECT_EQ(wordlist::normalizePhonetic(ipa).ipa, ipa) << word << " shows " << ipa;
        EXPECT_EQ(wordlist::modernNotation(ipa, word), ipa) << word << " shows the older notation " << ipa;
    }
    wordlist::ReviewedPhonetics reviewed;
    ASSERT_TRUE(wordlist::readReviewedPhonetics((kData / "phonetics.txt").string(), reviewed, stderr));
    for (const auto& [word, ipa] : reviewed) {
        EXPECT_TRUE(words.count(word)) << word << " has a reviewed transcription but no row";
        // A reviewed transcription has to reach the table unchanged. A word absent from the table
        // reads as an empty string here and so differs from any reviewed text.
        EXPECT_EQ(ipaOf[word], ipa) << word;
    }
}

}  // namespace
