/*
 * Tests the two text formats that drive the engine from outside: input scripts, with one command a
 * line, and node selectors of the form field=value#index. Parsing a script yields a list of
 * commands and a list of errors side by side, so a bad line costs only itself. Parsing a selector
 * yields an optional, with the reason for a refusal in a string the caller may pass. Both are
 * checked mostly through tables of cases.
 */
#include "devtools/InputScript.h"

#include <gtest/gtest.h>

#include "devtools/NodeSelector.h"

namespace {

using Kind = qe::ScriptCommand::Kind;

TEST(InputScriptTest, ParsesEveryCommandWithItsArguments) {
    const auto script = qe::InputScript::parse(
        "# a tour of the menu\n"
        "wait 1.5\n"
        "\n"
        "tap 320 568   # the middle\n"
        "down 1 2\nmove 3 4\nup 5 6\n"
        "drag 10 20 30 40 0.5\n"
        "tapnode class=SpellLetterButton#2\n"
        "tapnode text=Play now\n"
        "key back\nkey menu\n"
        "type apple\n"
        "shot out/menu.png\n"
        "dump tree.json\n"
        "quit\n"
        "key backspace\nkey enter\n"
        "keys Tea42\n"
        "wheel 320 568 -2\n");
    ASSERT_TRUE(script.errors.empty()) << script.errors[0].message;
    // The comment line and the blank line give no command, and the quit in the middle does not end
    // the parse: four commands follow it.
    ASSERT_EQ(script.commands.size(), 18u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c[0].numbers[0], 1.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[1].numbers, (std::vector<float>{320, 568}));
    EXPECT_EQ(c[4].kind, Kind::Up);
    EXPECT_EQ(c[5].kind, Kind::Drag);
    EXPECT_EQ(c[5].numbers, (std::vector<float>{10, 20, 30, 40, 0.5f}));
    EXPECT_EQ(c[17].kind, Kind::Wheel);
    EXPECT_EQ(c[17].numbers, (std::vector<float>{320, 568, -2}));
    EXPECT_EQ(c[6].text, "class=SpellLetterButton#2");  // '#' inside a word is no comment
    // The argument runs to the end of the line, so the space in it is kept.
    EXPECT_EQ(c[7].text, "text=Play now");
    EXPECT_EQ(c[8].text, "back");
    EXPECT_EQ(c[10].text, "apple");
    EXPECT_EQ(c[11].text, "out/menu.png");
    EXPECT_EQ(c[13].kind, Kind::Quit);
    EXPECT_EQ(c[14].text, "backspace");
    EXPECT_EQ(c[15].text, "enter");
    EXPECT_EQ(c[16].kind, Kind::Keys);
    EXPECT_EQ(c[16].text, "Tea42");  // case kept
}

struct BadLine {
    const char* line;
    const char* fragment;  // of the error message
};

// googletest finds this by argument-dependent lookup and prints the line itself for a parameter,
// where it would otherwise print the struct's raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class InputScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLineTest, IsReportedWithItsLineAndSkipped) {
    const auto& param = GetParam();
    const auto script = qe::InputScript::parse(std::string("wait 1\n") + param.line + "\nquit\n");
    ASSERT_EQ(script.errors.size(), 1u) << param.line;
    EXPECT_EQ(script.errors[0].line, 2);
    EXPECT_NE(script.errors[0].message.find(param.fragment), std::string::npos) << script.errors[0].message;
    ASSERT_EQ(script.commands.size(), 2u);  // the good lines around it stay
    EXPECT_EQ(script.commands[1].kind, Kind::Quit);
}

// The edges of the number checks: 1e400 overflows a double and is no number, while 1e30 and the
// long row of nines are numbers that break the limit of 3600. 1e39 is too big for a float but is
// still reported as a bad coordinate, so the range has to be checked before the value is narrowed.
// The last number of a drag follows the same limits as a wait.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLineTest,
    ::testing::Values(BadLine{"jump 1 2", "unknown command \"jump\""}, BadLine{"tap 1", "takes 2"},
                      BadLine{"tap 1 2 3", "takes 2"}, BadLine{"tap x 2", "\"x\" is not a number"},
                      BadLine{"wait 1s", "\"1s\" is not a number"}, BadLine{"wait -1", "negative"},
                      BadLine{"drag 0 0 1 1", "takes 5"}, BadLine{"wheel 0 0", "takes 3"},
                      BadLine{"drag 0 0 1 1 -2", "negative"}, BadLine{"wait nan", "not a number"},
                      BadLine{"wait 1e30", "at most 3600"}, BadLine{"wait 3600.1", "at most 3600"},
                      BadLine{"wait 1e400", "not a number"},
                      BadLine{"wait 99999999999999999999999999999999999999999999", "at most 3600"},
                      BadLine{"drag 0 0 1 1 1e20", "at most 3600"}, BadLine{"tap 1e39 0", "coordinates"},
                      BadLine{"down 0 -2000000", "coordinates"}, BadLine{"drag 0 0 1e7 1 1", "coordinates"},
                      BadLine{"key home", "back, menu, backspace, enter, space, left or right"},
                      BadLine{"focus away", "focus takes lost or gained"},
                      BadLine{"keys", "needs an argument"}, BadLine{"keys a-b", "letters and digits"},
                      BadLine{"tapnode", "needs an argument"}, BadLine{"shot", "needs an argument"},
                      BadLine{"quit now", "takes no argument"}));

TEST(InputScriptTest, MissingFileIsOneErrorAtLineZero) {
    const auto script = qe::InputScript::load("no-such-dir/no-such-script.txt");
    ASSERT_EQ(script.errors.size(), 1u);
    // Script lines count from 1, so 0 marks an error that belongs to no line.
    EXPECT_EQ(script.errors[0].line, 0);
    EXPECT_TRUE(script.commands.empty());
}

// For a refused text (`ok` false) the last three fields are fillers that the test never reads.
struct SelectorCase {
    const char* text;
    bool ok;
    qe::NodeSelector::Field field;
    const char* value;
    int index;
};

void PrintTo(const SelectorCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class NodeSelectorTest : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(NodeSelectorTest, Parses) {
    const auto& p = GetParam();
    std::string error;
    const auto s = qe::NodeSelector::parse(p.text, &error);
    ASSERT_EQ(s.has_value(), p.ok) << p.text;
    if (!p.ok) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(s->field, p.field);
    EXPECT_EQ(s->value, p.value);
    EXPECT_EQ(s->index, p.index);
    // The text has to come back exactly. START and SpellLetterButton#0 both have index 0, yet only
    // the second is written with it, so a selector has to remember whether an index was given.
    EXPECT_EQ(s->toString(), p.text);
    const auto again = qe::NodeSelector::parse(s->toString());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->value, s->value);
    EXPECT_EQ(again->index, s->index);
}

using F = qe::NodeSelector::Field;
// The field ends at the first '=', so a=b is a whole value. An index is a '#' with digits at the
// very end: a#5#0 splits at the last '#' into a#5 and 0. A '#' with no digits after it, or with
// the seven digits of x#1234567, stays part of the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeSelectorTest,
    ::testing::Values(
        SelectorCase{"picture=c/menu/menu_3l_en.png", true, F::Picture, "c/menu/menu_3l_en.png", 0},
        SelectorCase{"text=START", true, F::Text, "START", 0},
        SelectorCase{"text=a=b", true, F::Text, "a=b", 0},
        SelectorCase{"class=SpellLetterButton#2", true, F::Class, "SpellLetterButton", 2},
        SelectorCase{"class=SpellLetterButton#0", true, F::Class, "SpellLetterButton", 0},
        SelectorCase{"text=No.5#0", true, F::Text, "No.5", 0},
        SelectorCase{"text=a#5#0", true, F::Text, "a#5", 0},
        SelectorCase{"text=x#1234567", true, F::Text, "x#1234567", 0},
        SelectorCase{"text=#1", false, F::Text, "", 0},  // nothing left before the index
        SelectorCase{"text=No.#", true, F::Text, "No.#", 0},
        SelectorCase{"text=#hash", true, F::Text, "#hash", 0}, SelectorCase{"text=", false, F::Text, "", 0},
        SelectorCase{"colour=red", false, F::Text, "", 0}, SelectorCase{"START", false, F::Text, "", 0}));

}  // namespace
