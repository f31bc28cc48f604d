/*
 * Pins down how raw dictionary text becomes rows for a word list. CSV records are read first, then
 * translations are cleaned and cut to a byte budget, exam tags become grades, and selectRows joins
 * entries with word lists and a Review to produce ordered rows and a SelectionReport. The early
 * tests take the text helpers one at a time; the selection tests run small made-up dictionaries
 * through the whole path and compare the rows and the report's counters. Two spellings of a line
 * break matter throughout: raw translations usually carry a written backslash and n, cleaned
 * meanings a real newline.
 */
#include "DictionaryBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "testing/ScratchDir.h"

namespace {

using wordlist::cleanMeaning;
using wordlist::cutToBudget;

// Walks the string one character at a time: the lead byte gives the number of continuation bytes,
// and each of those must have 10 as its top two bits. It checks this byte structure only, which is
// enough to show that a cut did not split a character. An empty string is valid.
bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte decide. For 茶 the lead byte is 0xE8, and 0xE8 >> 4 is 14,
        // so two more bytes follow. A continuation byte in lead position, such as 0x8C, matches no
        // pattern and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The test for a negative count must come first, since adding -1 to the unsigned i would
        // wrap round. For a multi-byte character the last byte has to lie inside the string: with
        // size 2, i at 0 and two extra bytes, 2 >= 2 reports a truncated character. The added 1
        // lets a single-byte character at the very end pass.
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

// The records cover both line endings, commas inside quotes, doubled quotes, and an empty field in
// the middle and at the end of a record. The backslash and n in the tea record are two ordinary
// characters, which the CSV reader passes on untouched.
TEST(DictionaryBuilderCsv, QuotedFieldsKeepCommasQuotesAndEmptyFields) {
    const std::string text =
        "word,phonetic,translation\r\n"
        "tea,ti:,\"n. 茶, 茶叶\\n[医] 茶\"\n"
        "say,,\"he said \"\"hi\"\"\"\n"
        "last,x,\n";
    size_t pos = 0;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> records;
    // pos carries the reading position from call to call, and fields is reused. Each later record
    // still has exactly three fields, so a call has to replace the old contents, not append to
    // them.
    while (wordlist::readCsvRecord(text, pos, fields))
        records.push_back(fields);
    // The newline that closes the text must not yield a fifth, empty record. This is an ASSERT
    // because the lines below index records[0] to records[3].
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
    // Two newlines separate three lines, so this ties the expected text to kMaxMeaningLines. The
    // \r\n after 二 counts as one break; counted as two, it would use up a line and push 三 out.
    EXPECT_EQ(std::count(meaning.begin(), meaning.end(), '\n'), wordlist::kMaxMeaningLines - 1);
    // The second read shows that pos moved past the whole quoted field. A reader that stopped at
    // the first line break would return the rest of the tea meaning here.
    ASSERT_TRUE(wordlist::readCsvRecord(text, pos, fields));
    EXPECT_EQ(fields[0], "next");
}

// The grade comes from the easiest exam among the tags, whatever else is listed: "gk cet4 ielts"
// gives 2 for gk. The Oxford flag matters only together with zk, where it turns 1 into 0; with gre
// or with no tag it changes nothing. No known tag gives 9. Tags are compared as whole words, so
// "zkx gkk" is also 9.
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

// The inputs hold the written line break, the expected meanings the real one. What is kept depends
// on what else the entry offers, so the same kind of line can go in one case and stay in another:
// "[医] 甜酒" survives because only a web sense stands beside it, while "[医] 茶" gives way to a noun
// line.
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

TEST(DictionaryBuilderMeanings, BracketsAreNeverCutAndStrayOnesGo) {
    struct Case {
        const char* translation;
        const char* meaning;
    };
    const Case cases[] = {
        // A stray closing bracket of the source goes, an unclosed opening one too.
        {"n. 茶叶)", "n. 茶叶"},
        {"n. 茶, （尤指红茶", "n. 茶, 尤指红茶"},
        {"n. [复数]便鞋（穿着休闲服", "n. [复数]便鞋穿着休闲服"},
        // Separators inside brackets do not split a sense, so a name in them is no name sense.
        {"v. 抱住( hug的第三人称单数 )；缠紧（某物, 某人）",
         "v. 抱住( hug的第三人称单数 )；缠紧（某物, 某人）"},
        // A leading note stays before the part of speech.
        {"(hip 的最高级) n. 臀部\\n(Hip)人名", "(hip 的最高级) n. 臀部"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanMeaning(c.translation), c.meaning) << c.translation;

    // The last sense that fits ends inside a bracket: the cut goes before the bracket.
    std::string line = "v. 寻找, 侦察";
    // The text before the bracket takes 17 bytes: 3 for "v. ", 6 for each pair of Chinese
    // characters and 2 for the comma and blank.
    const size_t before = line.size();
    line += "（物色优秀运动员、演员等的人才, 到处寻找）";
    // Budgets run from 18 to just below the full length, so the cut always falls inside the
    // bracket, which itself holds tempting separators. The step of 5 is no multiple of the 3 bytes
    // of a Chinese character, so the limit falls at different places within characters. Each
    // budget must give the same text, without a trailing blank.
    for (size_t budget = before + 1; budget < line.size(); budget += 5)
        EXPECT_EQ(cutToBudget(line, budget), "v. 寻找, 侦察") << budget;
    std::string run = "n. （";
    for (int i = 0; i < 50; ++i)
        run += "茶";
    // Here not even one sense fits: the bracket opens right after the part of speech and runs far
    // beyond 40 bytes. The cut still goes before the bracket, and with the blank trimmed only "n."
    // remains.
    EXPECT_EQ(cutToBudget(run + "）", 40), "n.");
}

// dropSenses and withFirstSense work on the raw translation and return it with written line
// breaks, so they can run before cleanMeaning. firstSense takes a cleaned meaning with real
// newlines.
TEST(DictionaryBuilderMeanings, ReviewedSensesGoAndReviewedFirstLinesLead) {
    using wordlist::dropSenses;
    using wordlist::withFirstSense;
    // A sense goes when it contains one of these strings anywhere, not only when it equals one.
    const std::vector<std::string> vulgar = {"性交", "<忌>"};
    // Only the matching sense goes. The part of speech stays in front of what is left of its line,
    // and the other line is untouched.
    EXPECT_EQ(dropSenses("n. 鹅, 鹅肉\\nvt. 与...性交, 突然加大油门", vulgar),
              "n. 鹅, 鹅肉\\nvt. 突然加大油门");
    // The only sense of the noun line matches, so the line goes together with its part of speech
    // and its line break.
    EXPECT_EQ(dropSenses("n. <忌>性交\\nv. 跑；奔跑", vulgar), "v. 跑；奔跑");
    // The comma inside the bracket does not separate senses. The match therefore takes the whole
    // sense up to the ；, bracket included, instead of leaving half a bracket behind.
    EXPECT_EQ(dropSenses("n. 缠紧（某物, 性交）；抱", vulgar), "n. 抱");
    EXPECT_EQ(dropSenses("n. 茶, 茶叶", {}), "n. 茶, 茶叶");
    // The given line moves to the front and replaces the old line with the same part of speech,
    // here "a."; otherwise the adjective would appear twice. Lines with another part of speech
    // follow it.
    EXPECT_EQ(withFirstSense("n. 以前, 往昔\\na. 老的, 旧的", "a. 老的, 旧的, 年老的"),
              "a. 老的, 旧的, 年老的\\nn. 以前, 往昔");
    // The two steps together: the new noun line replaces the old one, then cleanMeaning drops the
    // [医] line because a real sense now stands beside it.
    EXPECT_EQ(cleanMeaning(withFirstSense("n. 粘贴簿, 唱片套\\n[医] 白色物", "n. 相册, 专辑, 集邮簿")),
              "n. 相册, 专辑, 集邮簿");
    EXPECT_EQ(wordlist::firstSense("n. 目标, 球门\nvt. 射门"), "目标");
    // A bracket after the part of speech belongs to the sense and is kept. A note before the part
    // of speech, as in the hip case below, is skipped along with it.
    EXPECT_EQ(wordlist::firstSense("vt. （使）流干；喝光"), "（使）流干");
    EXPECT_EQ(wordlist::firstSense("(hip 的最高级) a. 最时髦的"), "最时髦的");
}

// The noun line is 686 bytes long: 6 for its start and 17 for each of the 40 added senses.
TEST(DictionaryBuilderMeanings, LongMeaningsAreCutAfterASenseWithinTheBudget) {
    std::string senses = "n. 跑";
    for (int i = 0; i < 40; ++i)
        senses += ", 奔跑的路程";
    const std::string meaning = cleanMeaning(senses + "\\nvt. 管理");
    EXPECT_LE(meaning.size(), wordlist::kMeaningBudget);
    EXPECT_TRUE(validUtf8(meaning));
    // Comparing the last 15 bytes with a whole sense shows that the cut fell between two senses.
    // Valid UTF-8 alone would also allow a cut in the middle of one.
    EXPECT_EQ(meaning.substr(meaning.size() - std::string("奔跑的路程").size()), "奔跑的路程");
    EXPECT_EQ(meaning.find('\n'), std::string::npos) << "a cut line ends the meaning";
}

// A run without separators has no sense to cut after, so the cut falls back to whole characters.
// At 3 bytes each, a budget of 10 or 11 leaves 9 bytes, 12 or 13 leaves 12, and 100 leaves 99.
TEST(DictionaryBuilderMeanings, CutWithoutSeparatorsStaysOnACharacterBoundary) {
    std::string run;
    for (int i = 0; i < 100; ++i)
        run += "茶";
    for (size_t budget : {10u, 11u, 12u, 13u, 100u}) {
        const std::string cut = cutToBudget(run, budget);
        EXPECT_LE(cut.size(), budget);
        // The lower bound keeps the cut from throwing away more than it must: without it an empty
        // result would pass every check in this loop.
        EXPECT_GE(cut.size() + 3, budget);
        EXPECT_TRUE(validUtf8(cut)) << budget;
    }
    // This line is far below its budget, yet it still loses its trailing separator, so trimming
    // does not depend on a cut.
    EXPECT_EQ(cutToBudget("n. 茶, 茶叶；", 100), "n. 茶, 茶叶");
}

// A form is explained through its base word: "0:eat/1:pd" names eat as the base and ate as its
// past tense and participle, so ate takes eat's grade 0 and first meaning line instead of its own
// text. tweet has only a web sense and is left without a meaning, so it gets no row.
TEST(DictionaryBuilderSelection, KeepsCommonLowerCaseWordsWithAMeaning) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries(6);
    entries[0] = {"tea", "ti:", "n. 茶, 茶叶", "zk gk", true, 4, "s:teas", 2164};
    entries[1] = {"teas", "", "abbr. 商标电子化应用系统", "", false, 0, "0:tea/1:s", 0};
    entries[2] = {"eat", "i:t", "v. 吃, 腐蚀", "zk gk", true, 4, "p:ate", 543};
    entries[3] = {"ate", "eit", "eat的过去式\\n[计] 自动测试设备", "", false, 0, "0:eat/1:pd", 0};
    entries[4] = {"tweet", "", "[网络] 推特", "", false, 0, "", 0};
    entries[5] = {"zebra", "", "n. 斑马", "gre", false, 0, "", 9000};
    // apple is common but has no entry; it must be passed over without producing an empty row.
    const std::set<std::string> common = {"tea", "teas", "eat", "ate", "tweet", "zebra", "apple"};
    const auto rows = wordlist::selectRows(entries, common);
    std::vector<std::string> seen;
    // Word, grade and meaning are joined into one string per row, so a single comparison also
    // checks the order of the rows.
    for (const auto& r : rows)
        seen.push_back(r.word + "|" + std::to_string(r.grade) + "|" + r.meaning);
    // Ordered by grade, then by frequency: the commonest word of a group comes first.
    EXPECT_EQ(seen, (std::vector<std::string>{"eat|0|v. 吃, 腐蚀", "tea|0|n. 茶, 茶叶",
                                              "ate|0|eat的过去式和过去分词：v. 吃, 腐蚀",
                                              "teas|0|tea的复数：n. 茶, 茶叶", "zebra|8|n. 斑马"}));
    EXPECT_EQ(rows[0].accent, "i:t");
}

// The common words are in lower case while most entries are not. A capitalised entry can stand in
// either as a form of a base word (HIPS, PETS) or because the Review names it (God, North).
TEST(DictionaryBuilderSelection, CommonWordsKeptOnlyCapitalisedStandInUnderTheirLowerCaseSpelling) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries = {
        {"hip", "", "n. 臀部, 屋脊", "zk gk", true, 0, "s:hips", 3000},
        {"HIPS", "", "[化] 高抗冲聚苯乙烯", "", false, 0, "0:hip/1:s", 0},
        {"pet", "", "n. 宠物\\nvt. 宠爱", "zk gk", true, 0, "s:pets/3:pets", 2000},
        {"PETS", "pets", "abbr. 公共英语等级考试", "ielts", false, 0, "1:s3/0:pet", 0},
        {"Pets", "", "n. 佩茨（姓氏）", "", false, 0, "0:pet/1:s", 0},
        {"North", "nɒ:θ", "n. 北方, 北\\na. 北的", "zk gk", true, 0, "", 1746},
        {"God", "", "n. 上帝, 神像, 偶像", "zk gk", true, 0, "s:gods", 492},
        {"Babel", "", "n. 巴别(城市名)", "", false, 0, "", 0},
        {"Tea", "", "n. (Tea)人名", "", false, 0, "", 0},
        {"tea", "", "n. 茶", "zk", true, 0, "", 100},
    };
    wordlist::Review review;
    std::string error;
    // The line for god replaces the noun line of the entry God, so the file uses the lower-case
    // spelling although the dictionary has only the capitalised one.
    ASSERT_TRUE(wordlist::parseFirstSenses("god  n. 神, 神像, 偶像\n", review.firstSenses, error)) << error;
    // "keep" admits North with its own meaning and grade unchanged.
    ASSERT_TRUE(wordlist::parseBlockList("north keep\n", review.blocks, error)) << error;
    wordlist::SelectionReport report;
    const auto rows = wordlist::selectRows(
        entries, {"hip", "hips", "pet", "pets", "north", "god", "babel", "tea"}, review, &report);
    // Keyed by word, this comparison leaves the order of the rows aside.
    std::map<std::string, std::string> seen;
    for (const auto& r : rows)
        seen[r.word] = std::to_string(r.grade) + "|" + r.meaning;
    // A form speaks through its base word (the entry's own senses and tags belong to the
    // abbreviation); a reviewed entry keeps its word's grade; an unreviewed name stays out.
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"god", "0|n. 神, 神像, 偶像"},
                                                        {"hip", "0|n. 臀部, 屋脊"},
                                                        {"hips", "0|hip的复数：n. 臀部, 屋脊"},
                                                        {"north", "0|n. 北方, 北\na. 北的"},
                                                        {"pet", "0|n. 宠物\nvt. 宠爱"},
                                                        {"pets", "0|pet的复数和第三人称单数：n. 宠物"},
                                                        {"tea", "0|n. 茶"}}));
    // The four are hips, pets, north and god. PETS and Pets both spell pets but count once, as one
    // word.
    EXPECT_EQ(report.fromCapitalised, 4);
    // Tea is not reported beside babel: the entry tea already serves that spelling, so nothing is
    // left to decide.
    EXPECT_EQ(report.capitalisedUnreviewed, (std::vector<std::string>{"babel"}));
}

// A form stays in grade 0 when its kind suits the part of speech on the first line of its base
// word. fox starts with a noun, so the plural foxes stays and the verb form foxed goes. For looks,
// "3s" gives two kinds, and one that suits the verb look is enough. wolf lists wolves as its
// plural, so wolfs counts only as a verb form and goes.
TEST(DictionaryBuilderSelection, ANewPlayerMeetsTheFormsOfABaseWordsEverydayPartOfSpeech) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries = {
        {"fox", "", "n. 狐狸\\nvt. 欺骗, 使迷惑", "zk", true, 0, "s:foxes/p:foxed", 3000},
        {"foxes", "", "", "", false, 0, "0:fox/1:s", 0},
        {"foxed", "", "a. 变了色的", "", false, 0, "0:fox/1:dp", 0},
        {"look", "", "v. 看, 注意\\nn. 一看, 样子", "zk", true, 0, "s:looks/3:looks/p:looked", 100},
        {"looked", "", "", "", false, 0, "0:look/1:pd", 0},
        {"looks", "", "n. 美貌", "", false, 0, "0:look/1:3s", 0},
        {"bye", "", "interj. 再见\\nn. 次要的东西", "zk", true, 0, "s:byes", 900},
        {"byes", "", "", "", false, 0, "0:bye/1:s", 0},
        // The dictionary calls wolfs a plural too, but the plural of wolf is wolves.
        {"wolf", "", "n. 狼\\nvt. 狼吞虎咽", "zk", true, 0, "s:wolves/3:wolfs", 2500},
        {"wolfs", "", "", "", false, 0, "0:wolf/1:s3", 0},
        // One of the commonest words stays, whatever its part of speech.
        {"aged", "", "", "", false, 0, "0:age/1:dp", 0},
        {"age", "", "n. 年龄\\nv. 变老", "zk", true, 0, "d:aged", 500},
        // A form with an exam tag of its own keeps its own grade.
        {"box", "", "n. 盒子\\nvt. 装箱", "zk", true, 0, "i:boxing", 800},
        {"boxing", "", "n. 拳击", "zk", false, 0, "0:box/1:i", 3000},
    };
    // Making every entry common means that a changed grade can come only from the rule for forms.
    std::set<std::string> common;
    for (const auto& e : entries)
        common.insert(e.word);
    wordlist::Review review;
    // aged is the word that needs this list: it is a verb form of the noun age and would otherwise
    // leave grade 0.
    review.basicWords = {"fox", "look", "looked", "aged", "age"};
    wordlist::SelectionReport report;
    std::map<std::string, int> grades;
    for (const auto& r : wordlist::selectRows(entries, common, review, &report))
        grades[r.word] = r.grade;
    // Odd forms are not removed; they keep a row with kOddFormGrade. boxing stays at 1, the grade
    // of its own zk tag without the Oxford flag, although its base word has 0.
    EXPECT_EQ(grades, (std::map<std::string, int>{{"age", 0},
                                                  {"aged", 0},
                                                  {"fox", 0},
                                                  {"foxes", 0},
                                                  {"foxed", wordlist::kOddFormGrade},
                                                  {"look", 0},
                                                  {"looked", 0},
                                                  {"looks", 0},
                                                  {"bye", 0},
                                                  {"byes", wordlist::kOddFormGrade},
                                                  {"box", 0},
                                                  {"boxing", 1},
                                                  {"wolf", 0},
                                                  {"wolfs", wordlist::kOddFormGrade}}));
    // foxed, byes and wolfs.
    EXPECT_EQ(report.oddFormsOut, 3);
}

// Covers both ways out of the list: a word dropped with the forms linked to it, and a word that
// loses its last sense. The link between a word and its form may be written on either entry, and
// one side is enough.
TEST(DictionaryBuilderSelection, ReviewedWordsAndSensesLeaveTheList) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries = {
        {"rape", "", "n. 强奸, 芸苔", "ky", false, 0, "s:rapes/d:raped", 9000},
        {"rapes", "", "n. 芸苔", "", false, 0, "0:rape/1:s", 0},
        {"raping", "", "v. 以暴力夺取", "", false, 0, "", 0},  // names no lemma, named by none
        {"raped", "", "vbl. 强暴", "", false, 0, "", 0},       // named by rape's forms
        {"goose", "", "n. 鹅, 鹅肉\\nvt. 与...性交, 喝倒彩", "zk", false, 0, "s:geese", 6000},
        {"geese", "", "n. 鹅", "", false, 0, "0:goose/1:s", 0},
        {"cunt", "", "n. <忌>阴部", "", false, 0, "", 0},
        {"tea", "", "n. 茶\\nn. <忌>某物", "zk", true, 0, "", 100},
    };
    wordlist::Review review;
    std::string error;
    // Each line holds a word, an action and, for senses, the text to match. The * applies its text
    // to each word, which is how tea loses its second line without being named. raping needs a
    // line of its own because no entry links it to a base word.
    ASSERT_TRUE(wordlist::parseBlockList("* senses <忌>\nrape drop\nraping drop\ngoose senses 性交\n",
                                         review.blocks, error))
        << error;
    // One word the block list names, one it does not, and one without an entry. Only the second
    // may show up in report.unreviewed.
    review.packageWords = {"rape", "cunt", "arse"};
    wordlist::SelectionReport report;
    const auto rows = wordlist::selectRows(
        entries, {"rape", "rapes", "raping", "raped", "goose", "geese", "cunt", "tea"}, review, &report);
    std::vector<std::string> seen;
    for (const auto& r : rows)
        seen.push_back(r.word + "|" + r.meaning);
    // cunt keeps no sense once the taboo ones go; arse is no word of the list.
    EXPECT_EQ(seen, (std::vector<std::string>{"tea|n. 茶", "geese|goose的复数：n. 鹅, 鹅肉",
                                              "goose|n. 鹅, 鹅肉\nvt. 喝倒彩"}));
    // rape, rapes, raping and raped. cunt has no row either, but it is not counted here because it
    // went for lack of a sense.
    EXPECT_EQ(report.blocked, 4);
    EXPECT_EQ(report.unreviewed, (std::vector<std::string>{"cunt"}));
}

// A word that loses its place in a test band keeps its row and moves to a grade outside the bands.
// goal, target and aim all start with 目标; goal keeps its grade, while target moves from 2 to 3 and
// aim from 1 to 0.
TEST(DictionaryBuilderSelection, TestBandsHoldOneSpellingAndOneWordPerFirstSense) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries = {
        {"colour", "", "n. 颜色", "zk gk", true, 0, "s:colours", 600},
        {"color", "", "n. 颜色, 色彩", "cet4 ky", false, 0, "s:colors", 700},
        {"colours", "", "n. 颜色", "", false, 0, "0:colour/1:s", 0},
        {"fervour", "", "n. 热诚", "", false, 0, "", 11000},
        {"fervor", "", "n. 热情", "toefl gre", false, 0, "", 11027},
        {"goal", "", "n. 目标, 球门", "gk", false, 0, "", 800},
        {"target", "", "n. 目标, 靶子", "gk", false, 0, "", 900},
        {"aim", "", "n. 目标, 瞄准", "zk", false, 0, "", 0},
        {"junk", "", "n. 垃圾", "cet6", false, 0, "", 5000},
    };
    wordlist::Review review;
    review.britishOnly = {"colour", "colours", "fervour"};
    // colors has no entry, so a listed spelling without a row must do no harm.
    review.americanOnly = {"color", "colors", "fervor"};
    wordlist::SelectionReport report;
    std::set<std::string> common;
    for (const auto& e : entries)
        common.insert(e.word);
    const auto rows = wordlist::selectRows(entries, common, review, &report);
    std::map<std::string, int> grades;
    for (const auto& r : rows)
        grades[r.word] = r.grade;
    EXPECT_EQ(grades, (std::map<std::string, int>{{"colour", 0},
                                                  {"color", 3},
                                                  {"colours", 0},
                                                  {"fervour", wordlist::kOutOfBandsGrade},
                                                  {"fervor", 7},
                                                  {"goal", 2},
                                                  {"target", 3},
                                                  {"aim", 0},
                                                  {"junk", 4}}));
    // Only fervour counts. color has grade 3 from cet4, which belongs to no band, so its pair with
    // colour takes nothing out.
    EXPECT_EQ(report.variantsOut, 1);
    EXPECT_EQ(report.sharedSensesOut, 2);
}

// Each group of entries tests one reason for leaving the bands, with a near miss beside it where
// the rule has a limit. The grades show where a word ends up, and report.leftBands shows why and
// from which band.
TEST(DictionaryBuilderSelection, TestBandsLeaveOutWhatAMeaningCannotTellApart) {
    using wordlist::DictEntry;
    std::vector<DictEntry> entries = {
        // A form with a tag of its own: out when its meaning names its base word or starts
        // with one of the base word's first two senses, in when it is a word of its own.
        {"repair", "", "vt. 修理, 修补", "zk gk", false, 0, "s:repairs", 1500},
        {"repairs", "", "n. 备件；修理（repair的复数形式）", "gk", false, 0, "0:repair/1:s3", 1600},
        {"score", "", "n. 得分, 分数", "zk", true, 0, "s:scores", 700},
        {"scores", "", "n. 得分, 大量", "gk", false, 0, "0:score/1:s", 900},
        {"box", "", "n. 盒子, 箱", "zk", true, 0, "s:boxes", 800},
        {"boxing", "", "n. 拳击", "zk", false, 0, "0:box/1:i", 3000},
        // A form the dictionary does not link to its base word, named in its meaning.
        {"musts", "", "v. 必须( must的第三人称单数 )", "toefl", false, 0, "", 20000},
        // A rare word on no exam list.
        {"salable", "", "a. 适销的", "", false, 0, "", 25000},
        // ache's first sense is pain's second; lady's second sense, told apart by a note.
        {"pain", "", "n. 痛苦, 疼痛", "zk gk", false, 0, "", 1200},
        {"ache", "", "n. 疼痛\\nvi. 渴望", "zk gk", false, 0, "", 5000},
        {"lady", "", "n. 女士, 夫人", "zk", false, 0, "", 600},
        {"madame", "", "n. 夫人（法语尊称）", "zk", false, 0, "", 7000},
        // A British and American pair the lists give, and a reviewed group of spellings.
        {"fibre", "", "n. 纤维", "gk", false, 0, "", 4000},
        {"fiber", "", "n. 纤维", "cet6", false, 0, "", 4500},
        {"hooray", "", "interj. 万岁", "gk", false, 0, "", 9000},
        {"hurrah", "", "interj. 万岁, 欢呼声", "cet6", false, 0, "", 9500},
    };
    wordlist::Review review;
    review.britishOnly = {"fibre"};
    review.americanOnly = {"fiber"};
    std::string error;
    // One line is one group of spellings. hurray has no entry here, and the group still works for
    // the other two.
    ASSERT_TRUE(wordlist::parseSpellings("hooray hurrah hurray\n", review.spellings, error)) << error;
    std::set<std::string> common;
    for (const auto& e : entries)
        common.insert(e.word);
    wordlist::SelectionReport report;
    const auto rows = wordlist::selectRows(entries, common, review, &report);
    std::map<std::string, int> grades;
    for (const auto& r : rows)
        grades[r.word] = r.grade;
    // The moves are: repairs and scores from 2 to 3, musts from 7 to 10, ache from 1 to 0, fiber
    // and hurrah from 4 to 5, and salable from untagged to kOutOfBandsGrade. madame keeps 1
    // because the note in its first sense makes it differ from lady's plain 夫人.
    EXPECT_EQ(grades, (std::map<std::string, int>{{"repair", 1},
                                                  {"repairs", 3},
                                                  {"score", 0},
                                                  {"scores", 3},
                                                  {"box", 0},
                                                  {"boxing", 1},
                                                  {"musts", 10},
                                                  {"salable", wordlist::kOutOfBandsGrade},
                                                  {"pain", 1},
                                                  {"ache", 0},
                                                  {"lady", 1},
                                                  {"madame", 1},
                                                  {"fibre", 2},
                                                  {"fiber", 5},
                                                  {"hooray", 2},
                                                  {"hurrah", 5}}));
    using Losses = std::map<std::string, std::array<int, 3>>;
    // The array index is the band the word left. Grades 1 and 2 count in band 0, grade 4 in band
    // 1, and grade 7 and untagged words in band 2. So {2, 0, 1} stands for repairs and scores in
    // the first band and musts in the last.
    EXPECT_EQ(report.leftBands, (Losses{{wordlist::kLeftAsForm, {2, 0, 1}},
                                        {wordlist::kLeftAsVariant, {0, 2, 0}},
                                        {wordlist::kLeftUntagged, {0, 0, 1}},
                                        {wordlist::kLeftAsOtherSense, {1, 0, 0}}}));
}

// Pairs come from two sources. fright and horror share the first sense 惊骇, whatever their grades;
// scare has it only in second place and pairs with neither. hooray and hurrah have different first
// senses and are paired through the spelling list alone.
TEST(DictionaryBuilderSelection, AQuestionTakesWordsOfItsFirstSenseAndSpellingsOfItsWord) {
    const std::vector<wordlist::RawRow> rows = {
        {"fright", "n. 惊骇, 吃惊", 2, ""},
        {"horror", "n. 惊骇, 恐怖", 6, ""},
        {"scare", "n. 惊吓, 惊骇", 2, ""},
        {"hooray", "interj. 万岁", 2, ""},
        {"hurrah", "n. 欢呼声\ninterj. 万岁", 5, ""},
    };
    // Each spelling pair is given once but holds in both directions, as long as the word that asks
    // has a row.
    const auto pairs = wordlist::sameMeaningPairs(rows, {{"hooray", "hurrah"}, {"hooray", "hurray"}});
    // hurray has no row: it answers the question of hooray, but asks none.
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"fright", "horror"},
                                                                       {"hooray", "hurrah"},
                                                                       {"hooray", "hurray"},
                                                                       {"horror", "fright"},
                                                                       {"hurrah", "hooray"}}));
}

// The English phrase inside the meaning decides. Small words may count or not: hoc uses the o of
// "of", while pol leaves out "and". A hyphen parts words, so "leading-edge actuation system" gives
// leas. pwn differs from the initials p, w, m and is still no clipping of its phrase.
TEST(DictionaryBuilderMeanings, AnAbbreviationOfAnotherWordSpeltAlikeIsNoMeaningOfTheWord) {
    struct Case {
        const char* word;
        const char* meaning;
        bool unrelated;
    };
    const Case cases[] = {
        // Initialisms, with and without their small words, or expansions that start otherwise.
        {"emo", "abbr. 应急措施组织（Emergency Measures Organization）", true},
        {"hoc", "abbr. 下议院, 众议院（House of Commons）", true},
        {"pol", "abbr. 油料（Petroleum, Oil and Lubricants）", true},
        {"leas", "abbr. leading-edge actuation system 前缘系统", true},
        {"pwn", "abbr. 脉宽调制（pulse width modification）", true},
        {"umps", "abbr. unit mission planning system 部队任务计划系统", true},
        // Clippings and blends of their phrase are the word itself.
        {"sitcom", "abbr. 情景喜剧（situation comedy）", false},
        {"tho", "abbr. 虽然；尽管（though）", false},
        {"gonna", "abbr. （美）将要（等于going to）", false},
        {"hazmat", "abbr. hazardous material(s) 危险品", false},
        {"glads", "abbr. gladiolas 唐菖蒲", false},
        // Without a phrase nothing tells.
        {"ok", "abbr. 好", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordlist::unrelatedAbbreviation(c.word, c.meaning), c.unrelated) << c.word;

    using wordlist::DictEntry;
    std::vector<DictEntry> entries = {
        {"emo", "", "abbr. 应急措施组织（Emergency Measures Organization）", "", false, 0, "", 0},
        {"sitcom", "", "abbr. 情景喜剧（situation comedy）", "", false, 0, "", 0},
        {"rope", "", "n. 绳, 索, 决窍", "zk", false, 0, "", 2000},
    };
    wordlist::SelectionReport report;
    std::vector<std::string> seen;
    // The empty braces pass a default Review, so emo goes by the abbreviation rule alone. It is
    // its only meaning, which leaves the word without a row.
    for (const auto& r : wordlist::selectRows(entries, {"emo", "sitcom", "rope"}, {}, &report))
        seen.push_back(r.word + "|" + r.meaning);
    // A misprint of the dictionary is mended on the way.
    EXPECT_EQ(seen, (std::vector<std::string>{"rope|n. 绳, 索, 诀窍",
                                              "sitcom|abbr. 情景喜剧（situation comedy）"}));
    EXPECT_EQ(report.abbreviationsOut, 1);
}

// A grammatical label is not enough; an English word has to stand before it, as in "adult的复数形式".
// That keeps the entries whose own sense is "plural" or "superlative" out. The note may stand at
// either end and in either width of bracket.
TEST(DictionaryBuilderMeanings, AMeaningThatSaysWhoseFormItsWordIs) {
    const std::pair<const char*, bool> cases[] = {
        {"n. 成年人（adult的复数形式）", true},
        {"v. 做；有用（do的第三人称单数形式）", true},
        {"n. 猿( ape的名词复数 )", true},
        {"(hip 的最高级) a. 最时髦的", true},
        {"vt. 发球得分（ace的现在分词形式）", true},
        {"n. 复数, 复数形式", false},
        {"a. 最高级的", false},
        {"n. 拳击", false},
    };
    for (const auto& [meaning, names] : cases)
        EXPECT_EQ(wordlist::namesAForm(meaning), names) << meaning;
}

// A pair needs one spelling from each list. tire is in both lists, yet it pairs only as the
// American side of tyre and never with itself. acer has no British partner and drops out. The
// pairs are ordered by their British spelling.
TEST(DictionaryBuilderSelection, VariantPairsComeFromTheBritishAndAmericanLists) {
    const std::set<std::string> british = {"colour",    "centre", "analyse", "pedlar",
                                           "travelled", "tyre",   "tire",    "fibre"};
    const std::set<std::string> american = {"color",    "center", "analyze", "peddler",
                                            "traveled", "tire",   "acer",    "fiber"};
    EXPECT_EQ(wordlist::variantPairs(british, american),
              (std::vector<std::pair<std::string, std::string>>{{"analyse", "analyze"},
                                                                {"centre", "center"},
                                                                {"colour", "color"},
                                                                {"fibre", "fiber"},
                                                                {"pedlar", "peddler"},
                                                                {"travelled", "traveled"},
                                                                {"tyre", "tire"}}));
}

// Grades 0, 3, 5 and 10 are the resting places and map to themselves, so moving a word twice
// changes nothing. Only grade 1 goes down; the other moves go up, such as 4 to 5 and 6 to 10.
TEST(DictionaryBuilderSelection, LeavingTheBandsKeepsTheClassicPoolsOrLater) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},  {2, 3},  {3, 3},  {4, 5},  {5, 5},
                                         {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}};
    for (const auto& [grade, moved] : cases) {
        EXPECT_EQ(wordlist::outOfBands(grade), moved) << grade;
        // Whatever grade goes in, the result must belong to no band, or a word just taken out
        // would turn up in another test.
        EXPECT_EQ(wordlist::bandOf(moved), -1) << grade;
    }
}

TEST(DictionaryBuilderSelection, ScowlListsUpToTheSizeGiveTheCommonWords) {
    const qe::ScratchDir dir("scowl");
    // Of these lines only tea and bread come through: ox has two letters, strainers nine, Tea a
    // capital and ice-cream a hyphen. bread ends in \r\n, so the \r must be stripped before the
    // letters are checked.
    dir.write("english-words.10", "tea\nox\nTea\nice-cream\nstrainers\nbread\r\n");
    dir.write("american-words.20", "color\n");
    dir.write("british-words.50", "colour\n");
    dir.write("english-words.60", "rarity\n");
    dir.write("english-abbreviations.10", "abc\n");
    // The size is inclusive: the .50 file counts and the .60 file does not. The abbreviations are
    // left out by the kind of list, since their size of 10 would let them in.
    EXPECT_EQ(wordlist::loadScowl(dir.path().string(), 50),
              (std::set<std::string>{"tea", "bread", "color", "colour"}));
}

// The outer key is the word length, the inner index the grade. A length without words gets no key,
// which count(5) checks.
TEST(DictionaryBuilderTable, CountsEachLengthByGrade) {
    std::vector<wordlist::RawRow> rows = {{"tea", "x", 0, ""}, {"eat", "x", 0, ""}, {"bird", "x", 4, ""}};
    const auto table = wordlist::countByLengthAndGrade(rows);
    EXPECT_EQ(table.at(3)[0], 2);
    EXPECT_EQ(table.at(4)[4], 1);
    EXPECT_EQ(table.count(5), 0u);
}

}  // namespace
