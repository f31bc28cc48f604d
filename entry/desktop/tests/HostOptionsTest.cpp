/*
 * Feeds the command-line parser lists of arguments, without the program name, and checks the
 * options it fills in or the error text it leaves. Good and bad input mostly go through one small
 * helper, with the bad flags kept in a table of arguments and expected message parts. The
 * documentation test works the other way round: it walks the parser's own flag table and looks for
 * each entry in the help text and the manual page, then parses it.
 */
#include "HostOptions.h"
#include "ManPage.h"

#include <gtest/gtest.h>

namespace {

// Hands the message out on success as well as on failure, so a caller's string is overwritten
// either way. Tests that pass no string drop the message.
std::optional<HostOptions> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    auto o = HostOptions::parse(args, error);
    if (errorOut)
        *errorOut = error;
    return o;
}

TEST(HostOptionsTest, DefaultsAreAPhoneViewInAWindow) {
    const auto o = parse({});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->viewWidth, 640);
    EXPECT_EQ(o->viewHeight, 1136);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->seed);
    EXPECT_TRUE(o->lang.empty());
}

TEST(HostOptionsTest, ReadsEveryFlagInBothSpellings) {
    // Values come both as the next argument and after an equals sign. The seed's -7 starts with a
    // hyphen and must still be taken as a value, not as a flag.
    const auto o = parse({"--lang", "zh", "--size=320x480", "--data-dir", "d", "--assets=a", "--seed", "-7",
                          "--window-size", "542x962", "-v", "--headless", "--script", "s.txt",
                          "--screenshot=shot.png", "--dump", "tree.json", "--fullscreen", "--showcase"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->lang, "zh");
    EXPECT_EQ(o->viewWidth, 320);
    EXPECT_EQ(o->viewHeight, 480);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->assetDir, "a");
    EXPECT_EQ(o->seed, -7);
    EXPECT_EQ(o->windowWidth, 542);
    EXPECT_EQ(o->windowHeight, 962);
    EXPECT_TRUE(o->verbose && o->headless && o->fullscreen && o->showcase);
    EXPECT_EQ(o->scriptPath, "s.txt");
    EXPECT_EQ(o->screenshotPath, "shot.png");
    EXPECT_EQ(o->dumpPath, "tree.json");
}

// "--" ends the flags, as every command-line program takes it; the game has no other arguments.
TEST(HostOptionsTest, DoubleDashEndsTheFlags) {
    const auto o = parse({"--help", "--"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->help);
    EXPECT_TRUE(parse({"--"}));
}

// Each switch, in each of its spellings, turns on its own field and no other.
TEST(HostOptionsTest, EachSwitchTurnsOnOnlyItsOwnField) {
    using Field = bool HostOptions::*;
    // Every row below is checked against this whole list. For -v, verbose must be true and the
    // other five false, so a switch that also set a second field would fail.
    const Field fields[] = {&HostOptions::help,       &HostOptions::verbose,  &HostOptions::headless,
                            &HostOptions::fullscreen, &HostOptions::showcase, &HostOptions::gpu};
    const struct {
        const char* flag;
        Field field;
    } rows[] = {
        {"--help", &HostOptions::help},         {"-h", &HostOptions::help},
        {"-v", &HostOptions::verbose},          {"--verbose", &HostOptions::verbose},
        {"--headless", &HostOptions::headless}, {"--fullscreen", &HostOptions::fullscreen},
        {"--showcase", &HostOptions::showcase}, {"--gpu", &HostOptions::gpu},
    };
    for (const auto& row : rows) {
        const auto o = parse({row.flag});
        ASSERT_TRUE(o) << row.flag;
        for (const Field f : fields)
            EXPECT_EQ((*o).*f, f == row.field) << row.flag;
    }
}

struct BadFlags {
    std::vector<std::string> args;
    const char* fragment;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadFlags. Without it a failing case would be shown as raw bytes instead of its command line.
void PrintTo(const BadFlags& c, std::ostream* os) {
    for (std::size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " " : "") << c.args[i];
}

class HostOptionsErrorTest : public ::testing::TestWithParam<BadFlags> {};

TEST_P(HostOptionsErrorTest, SaysWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, &error));
    // Only a fragment is compared, so the rest of a message can be reworded without touching the
    // table.
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// The sizes cover a missing half, a zero, a number too large and a fraction. 8x8 is well formed
// and must still be refused, so window sizes have a lower limit too.
INSTANTIATE_TEST_SUITE_P(
    Flags, HostOptionsErrorTest,
    ::testing::Values(
        BadFlags{{"--lang", "fr"}, "zh or en"}, BadFlags{{"--lang"}, "needs a value"},
        BadFlags{{"--size", "640"}, "WIDTHxHEIGHT"}, BadFlags{{"--size", "0x100"}, "WIDTHxHEIGHT"},
        BadFlags{{"--size", "99999x100"}, "WIDTHxHEIGHT"}, BadFlags{{"--size", "64x"}, "WIDTHxHEIGHT"},
        BadFlags{{"--window-size", "542.5x962"}, "whole pixels"},
        BadFlags{{"--window-size", "8x8"}, "whole pixels"}, BadFlags{{"--seed", "12abc"}, "whole number"},
        BadFlags{{"--script="}, "non-empty"}, BadFlags{{"--headless=yes"}, "takes no value"},
        BadFlags{{"--frobnicate"}, "unknown flag \"--frobnicate\""},
        BadFlags{{"--headless", "--", "extra"}, "unexpected argument \"extra\""}));

}  // namespace

// --help and the manual page come from one flag table: every flag the parser takes is in
// both, and the page's troff keeps each flag's hyphens.
TEST(HostOptionsDocs, HelpAndManualListEveryFlag) {
    const std::string help = HostOptions::usage();
    const std::string page = quorbleManPage("9.9.9", "2026-12-23");
    EXPECT_NE(page.find(".TH QUORBLE 6 \"2026\\-12\\-23\" \"quorble 9.9.9\""), std::string::npos);
    for (const HostOptions::FlagHelp& f : HostOptions::flagTable()) {
        SCOPED_TRACE(f.flag);
        // An empty alias means the flag has one spelling. With one, the help line must hold both
        // in this order, as in "-h, --help".
        const std::string names = *f.alias ? std::string(f.alias) + ", " + f.flag : std::string(f.flag);
        EXPECT_NE(help.find(std::string("  ") + names), std::string::npos);
        for (const char* name : {f.flag, f.alias}) {
            if (!*name)
                continue;
            // Troff needs a backslash before each hyphen to print a real minus sign: --size is
            // looked for as \-\-size between the bold and roman font marks.
            std::string escaped;
            for (const char* c = name; *c; ++c)
                escaped += *c == '-' ? std::string("\\-") : std::string(1, *c);
            EXPECT_NE(page.find("\\fB" + escaped + "\\fR"), std::string::npos);
            std::string error;
            // A bare name may fail to parse only when the table gives the flag an argument, since
            // its value is then missing. A switch must parse alone, in both spellings.
            EXPECT_TRUE(HostOptions::parse({name}, error) || *f.argument) << error;
        }
        // A documented flag parses (a value where it takes one).
        std::vector<std::string> args{f.flag};
        // 7 serves as a seed or a path, but the language and the two sizes check their values and
        // need a valid one. A new flag that is as strict needs its own case here.
        if (*f.argument)
            args.push_back(std::string(f.flag) == "--lang" ? "en"
                           : std::string(f.flag) == "--size" || std::string(f.flag) == "--window-size"
                               ? "640x1136"
                               : "7");
        std::string error;
        EXPECT_TRUE(HostOptions::parse(args, error)) << error;
    }
}

TEST(HostOptionsDocs, VersionIsASwitch) {
    std::string error;
    const auto o = HostOptions::parse({"--version"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->version);
    EXPECT_FALSE(HostOptions::parse({"--version=1"}, error));
}
