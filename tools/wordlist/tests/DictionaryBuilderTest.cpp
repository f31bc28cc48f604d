#include "DictionaryBuilder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using wordlist::cleanMeaning;
using wordlist::cutToBudget;

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

TEST(DictionaryBuilderCsv, QuotedFieldsKeepCommasQuotesAndEmptyFields) {
    const std::string text =
        "word,phonetic,translation\r\n"
        "tea,ti:,\"n. 茶, 茶叶\\n[医] 茶\"\n"
        "say,,\"he said \"\"hi\"\"\"\n"
        "last,x,\n";
    size_t pos = 0;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> records;
    while (wordlist::readCsvRecord(text, pos, fields))
        records.push_back(fields);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"word", "phonetic", "translation"}));
    EXPECT_EQ(records[1], (std::vector<std::string>{"tea", "ti:", "n. 茶, 茶叶\\n[医] 茶"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"say", "", "he said \"hi\""}));
    EXPECT_EQ(records[3], (std::vector<std::string>{"last", "x", ""}));
}

TEST(DictionaryBuilderCsv, RealLineBreaksInAQuotedMeaningCountAgainstItsLineLimit) {
    const std::string text = "tea,ti:,\"n. 一\nv. 二\r\na. 三\nad. 四\nvt. 五\"\nnext,x,y\n";
    size_t pos = 0;
    std::vector<std::string> fields;
    ASSERT_TRUE(wordlist::readCsvRecord(text, pos, fields));
    ASSERT_EQ(fields.size(), 3u);
    const std::string meaning = cleanMeaning(fields[2]);
    EXPECT_EQ(meaning, "n. 一\nv. 二\na. 三");
    EXPECT_EQ(std::count(meaning.begin(), meaning.end(), '\n'), wordlist::kMaxMeaningLines - 1);
    ASSERT_TRUE(wordlist::readCsvRecord(text, pos, fields));
    EXPECT_EQ(fields[0], "next");
}

TEST(DictionaryBuilderGrades, LowestRungOfTheExamLadderWins) {
    struct Case {
        const char* tags;
        bool oxford;
        int grade;
    };
    const Case cases[] = {
        {"zk gk cet4", true, 0},
        {"zk gk", false, 1},
        {"gk cet4 ielts", true, 2},
        {"cet4 cet6", false, 3},
        {"cet6 ky toefl", false, 4},
        {"ky", false, 5},
        {"ielts gre", false, 6},
        {"toefl", false, 7},
        {"gre", true, 8},
        {"", false, 9},
        {"", true, 9},
        {"zkx gkk", false, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordlist::gradeOfTags(c.tags, c.oxford), c.grade) << c.tags;
}

TEST(DictionaryBuilderMeanings, CleanedForTheSmallScreen) {
    struct Case {
        const char* translation;
        const char* meaning;
    };
    const Case cases[] = {
        // Field senses only when nothing else is left; web senses never.
        {"n. 茶, 茶叶\\n[医] 茶, 茶剂\\n[网络] 茶叶；喝茶", "n. 茶, 茶叶"},
        {"[医] 甜酒, 甜香酒\\n[网络] 薄荷酒", "[医] 甜酒, 甜香酒"},
        {"[网络] 推特", ""},
        {"n. 光点；[网络]短小的对话片段。", "n. 光点"},
        {"[人名] 基德尔; [地名] [美国] 基德", ""},
        // Senses without a part of speech are dropped beside real ones, kept alone.
        {"n. 猫, 恶妇\\nvi. 呕吐\\n计算机辅助教育, 计算机辅助测试", "n. 猫, 恶妇\nvi. 呕吐"},
        {"eat的过去式\\n[计] 自动测试设备", "eat的过去式"},
        // Abbreviations only when nothing else is left.
        {"abbr. 商标电子化应用系统\\nn. 茶", "n. 茶"},
        // Personal-name senses go; a line left with nothing goes too.
        {"n. 茶叶\\nn. (Tea)人名；(中)茶", "n. 茶叶"},
        {"n. 斑点；人名用字；污点", "n. 斑点；污点"},
        {"n. (Eat)人名\\nv. 吃", "v. 吃"},
        // At most three lines.
        {"n. 一\\nv. 二\\na. 三\\nad. 四", "n. 一\nv. 二\na. 三"},
        // Real line breaks (a quoted CSV field may hold them) end lines like the written ones.
        {"n. 一\nv. 二\r\na. 三\rad. 四", "n. 一\nv. 二\na. 三"},
        {"n. 茶\n[网络] 茶叶\r\n\r\nv. 喝茶", "n. 茶\nv. 喝茶"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanMeaning(c.translation), c.meaning) << c.translation;
}

TEST(DictionaryBuilderMeanings, LongMeaningsAreCutAfterASenseWithinTheBudget) {
    std::string senses = "n. 跑";
    for (int i = 0; i < 40; ++i)
        senses += ", 奔跑的路程";
    const std::string meaning = cleanMeaning(senses + "\\nvt. 管理");
    EXPECT_LE(meaning.size(), wordlist::kMeaningBudget);
    EXPECT_TRUE(validUtf8(meaning));
    EXPECT_EQ(meaning.substr(meaning.size() - std::string("奔跑的路程").size()), "奔跑的路程");
    EXPECT_EQ(meaning.find('\n'), std::string::npos) << "a cut line ends the meaning";
}

TEST(DictionaryBuilderMeanings, CutWithoutSeparatorsStaysOnACharacterBoundary) {
    std::string run;
    for (int i = 0; i < 100; ++i)
        run += "茶";
    for (size_t budget : {10u, 11u, 12u, 13u, 100u}) {
        const std::string cut = cutToBudget(run, budget);
        EXPECT_LE(cut.size(), budget);
        EXPECT_GE(cut.size() + 3, budget);
        EXPECT_TRUE(validUtf8(cut)) << budget;
    }
    EXPECT_EQ(cutToBudget("n. 茶, 茶叶；", 100), "n. 茶, 茶叶");
}

TEST(DictionaryBuilderSelection, KeepsCommonLowerCaseWordsWithAMeaning) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries(6);
    entries[0] = {"tea", "ti:", "n. 茶, 茶叶", "zk gk", true, 4, "s:teas", 2164};
    entries[1] = {"teas", "", "abbr. 商标电子化应用系统", "", false, 0, "0:tea/1:s", 0};
    entries[2] = {"eat", "i:t", "v. 吃, 腐蚀", "zk gk", true, 4, "p:ate", 543};
    entries[3] = {"ate", "eit", "eat的过去式\\n[计] 自动测试设备", "", false, 0, "0:eat/1:pd", 0};
    entries[4] = {"tweet", "", "[网络] 推特", "", false, 0, "", 0};
    entries[5] = {"zebra", "", "n. 斑马", "gre", false, 0, "", 9000};
    const std::set<std::string> common = {"tea", "teas", "eat", "ate", "tweet", "zebra", "apple"};
    const auto rows = wordlist::selectRows(entries, common);
    std::vector<std::string> seen;
    for (const auto& r : rows)
        seen.push_back(r.word + "|" + std::to_string(r.grade) + "|" + r.meaning);
    // Ordered by grade, then by frequency: the commonest word of a group comes first.
    EXPECT_EQ(seen, (std::vector<std::string>{"eat|0|v. 吃, 腐蚀", "tea|0|n. 茶, 茶叶", "ate|0|eat的过去式",
                                              "teas|0|tea的复数：n. 茶, 茶叶", "zebra|8|n. 斑马"}));
    EXPECT_EQ(rows[0].accent, "i:t");
}

TEST(DictionaryBuilderSelection, ScowlListsUpToTheSizeGiveTheCommonWords) {
    const fs::path dir = fs::temp_directory_path() / ("quorble-scowl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "english-words.10") << "tea\nox\nTea\nice-cream\nstrainers\nbread\r\n";
    std::ofstream(dir / "american-words.20") << "color\n";
    std::ofstream(dir / "british-words.50") << "colour\n";
    std::ofstream(dir / "english-words.60") << "rarity\n";
    std::ofstream(dir / "english-abbreviations.10") << "abc\n";
    EXPECT_EQ(wordlist::loadScowl(dir.string(), 50),
              (std::set<std::string>{"tea", "bread", "color", "colour"}));
    fs::remove_all(dir);
}

TEST(DictionaryBuilderTable, CountsEachLengthByGrade) {
    std::vector<wordlist::RawRow> rows = {{"tea", "x", 0, ""}, {"eat", "x", 0, ""}, {"bird", "x", 4, ""}};
    const auto table = wordlist::countByLengthAndGrade(rows);
    EXPECT_EQ(table.at(3)[0], 2);
    EXPECT_EQ(table.at(4)[4], 1);
    EXPECT_EQ(table.count(5), 0u);
}

}  // namespace
