/*
 * Drives the one shared settings object against a real XML file in a scratch directory and checks
 * what comes back after flushes, outside edits of the file and failed reads or writes. The object
 * is shared by the cases, so each opens a path before it relies on a value. A second `open` on the
 * same path plays the part of a restart: it drops what was only in memory and loads the file
 * again. Captured log lines show what was reported besides what was returned.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Log.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    // Only forms the name and creates nothing: a case that needs stored content writes the file
    // itself before `open`.
    void SetUp() override { path_ = (dir_ / "settings.xml").string(); }
    qe::ScratchDir scratch_{"settings"};
    // Initialised from `scratch_`, so it must stay declared after it; members are built in
    // declaration order.
    const std::filesystem::path dir_ = scratch_.path();
    std::string path_;
    qe::LogCapture logCapture_;
    // Points into `logCapture_` and must stay declared after it, or `sink()` would be called on an
    // object not yet built.
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

TEST_F(SettingsTest, AbsentKeysReadAsZeroAndEmpty) {
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_EQ(s.getInt("SPELL_KEY_NONE"), 0);
    EXPECT_EQ(s.getString("SPELL_KEY_NONE"), "");
    EXPECT_FALSE(s.has("SPELL_KEY_NONE"));
}

TEST_F(SettingsTest, ValuesSurviveARestart) {
    auto& s = qe::Settings::shared();
    s.open(path_);
    s.setInt("SPELL_KEY_BEST", 17);
    s.setString("SPELL_KEY_MUSIC", "off");
    // Angle brackets, ampersand and quotes are markup in XML and would break the file if written
    // unescaped.
    s.setString("SPELL_KEY_ODD", "a <tag> & \"quote\"");
    ASSERT_TRUE(s.flush());
    s.open(path_);  // a new process reads the same file
    EXPECT_EQ(s.getInt("SPELL_KEY_BEST"), 17);
    EXPECT_EQ(s.getString("SPELL_KEY_MUSIC"), "off");
    EXPECT_EQ(s.getString("SPELL_KEY_ODD"), "a <tag> & \"quote\"");
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

// These are values that plain XML text would not carry: parsers turn "\r\n" and "\r" into "\n",
// XML 1.0 forbids most control characters, and bytes that are not UTF-8 make the document
// malformed.
TEST_F(SettingsTest, AnyStringReadsBackAsWritten) {
    using namespace std::string_literals;
    // The `s` suffix keeps the bytes after a NUL: "nul\0inside"s has 10 characters, while the
    // plain literal would end after 3. "&#0; &#x1;" is ordinary text that merely looks like
    // character references and must not be decoded.
    const std::vector<std::string> values{" ",
                                          "\t\n",
                                          "  lead and trail  ",
                                          "a\r\nb",
                                          "\r",
                                          "line\nbreak",
                                          "中文释义",
                                          "<b>&amp;</b>",
                                          "nul\0inside"s,
                                          "\0"s,
                                          "\f\v\f",
                                          "\f \v\t",
                                          "bell\x07 and del\x7f",
                                          "\xff\xfe not UTF-8",
                                          "&#0; &#x1;",
                                          "]]>"};
    // Appended, not prepended to a temporary: GCC 12 at -O3 takes the latter for an
    // overlapping copy (a false -Wrestrict).
    auto key = [](std::size_t i) { return std::string("K").append(std::to_string(i)); };
    auto& s = qe::Settings::shared();
    s.open(path_);
    for (std::size_t i = 0; i < values.size(); ++i)
        s.setString(key(i), values[i]);
    ASSERT_TRUE(s.flush());
    s.open(path_);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(s.getString(key(i)), values[i]) << "value " << i;
    }
}

TEST_F(SettingsTest, AnyKeyReadsBackAsWritten) {
    using namespace std::string_literals;
    const std::vector<std::string> keys{"CR\rkey", "CRLF\r\nkey", "nul\0key"s, "\f\v", " ",
                                        "",        "tab\tkey",    "<&\"'>",    "中文"};
    auto& s = qe::Settings::shared();
    s.open(path_);
    // The offset of 100 keeps every stored number away from 0, which is what an absent key reads
    // as; key 0 could otherwise be lost unnoticed by `getInt`.
    for (std::size_t i = 0; i < keys.size(); ++i)
        s.setInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(s.flush());
    s.open(path_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(s.has(keys[i])) << "key " << i;
        EXPECT_EQ(s.getInt(keys[i]), static_cast<int>(i) + 100) << "key " << i;
    }
}

// Files written before keys could be stored hexadecimal still read the same.
TEST_F(SettingsTest, FilesOfTheEarlierFormReadAsBefore) {
    {
        // The unnamed stream is destroyed at the end of this statement, which writes and closes
        // the file before `open` reads it.
        std::ofstream(path_) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                                "    <int key=\"SPELL_KEY_HIGHSCORE3\">42</int>\n"
                                "    <string key=\"SPELL_KEY_MUSIC\">off</string>\n"
                                "    <string key=\"BLANK\" hex=\"true\">20</string>\n</settings>\n";
    }
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_EQ(s.getInt("SPELL_KEY_HIGHSCORE3"), 42);
    EXPECT_EQ(s.getString("SPELL_KEY_MUSIC"), "off");
    // With `hex="true"` the text 20 is the byte 0x20, a single space.
    EXPECT_EQ(s.getString("BLANK"), " ");
}

TEST_F(SettingsTest, StoredIntegersBeyondIntSaturateAndNonNumbersAreLeftOut) {
    {
        // -2147483649 is one below INT_MIN and must be clamped, while 2147483647 is INT_MAX itself
        // and fits. "12abc" must be refused as a whole, not read as 12, yet blanks around a
        // number, as in " 7 ", are accepted.
        std::ofstream(path_) << "<settings><int key=\"BIG\">99999999999999999999</int>"
                                "<int key=\"SMALL\">-2147483649</int><int key=\"TOP\">2147483647</int>"
                                "<int key=\"WORD\">lots</int><int key=\"EMPTY\"></int>"
                                "<int key=\"TAIL\">12abc</int><int key=\"OK\"> 7 </int>"
                                "<string key=\"TEXT\">99999999999</string></settings>";
    }
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_EQ(s.getInt("BIG"), INT_MAX);
    EXPECT_EQ(s.getInt("SMALL"), INT_MIN);
    EXPECT_EQ(s.getInt("TOP"), INT_MAX);
    EXPECT_EQ(s.getInt("OK"), 7);
    // A string entry is converted when asked for as an integer, and the same clamping applies.
    EXPECT_EQ(s.getInt("TEXT"), INT_MAX);
    // The fallback of -1 tells a key that was left out from one stored as 0.
    for (const char* refused : {"WORD", "EMPTY", "TAIL"}) {
        EXPECT_FALSE(s.has(refused)) << refused;
        EXPECT_EQ(s.getInt(refused, -1), -1) << refused;
    }
    EXPECT_TRUE(log_->contains("\"BIG\" lies beyond the range of int"));
    EXPECT_TRUE(log_->contains("no integer for \"WORD\""));
}

TEST_F(SettingsTest, AddingToAStoredIntegerStopsAtTheEndsOfTheRange) {
    struct Case {
        int stored;
        int delta;
        int expected;
    };
    // INT_MAX + INT_MIN is -1, which fits, so two extreme operands alone must not trigger the
    // clamp; only a sum outside the range does.
    const Case cases[] = {{INT_MAX, 1, INT_MAX},
                          {INT_MAX - 1, 1, INT_MAX},
                          {INT_MIN, -1, INT_MIN},
                          {INT_MAX, INT_MIN, -1},
                          {5, 1, 6},
                          {0, -3, -3}};
    auto& s = qe::Settings::shared();
    s.open(path_);
    for (const Case& c : cases) {
        s.setInt("COUNT", c.stored);
        EXPECT_EQ(s.addInt("COUNT", c.delta), c.expected) << c.stored << " + " << c.delta;
        EXPECT_EQ(s.getInt("COUNT"), c.expected);
    }
    // An absent key counts from 0, so adding 1 gives 1.
    EXPECT_EQ(s.addInt("ABSENT", 1), 1);
}

TEST_F(SettingsTest, UnflushedValuesAreLostButStoredOnesStay) {
    auto& s = qe::Settings::shared();
    s.open(path_);
    s.setInt("A", 1);
    ASSERT_TRUE(s.flush());
    // This 2 exists only in memory; the `open` below discards it and brings back the flushed 1.
    s.setInt("A", 2);
    s.open(path_);
    EXPECT_EQ(s.getInt("A"), 1);
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndStartsEmpty) {
    { std::ofstream(path_) << "<settings><int key=\"A\">3</int"; }
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_EQ(s.getInt("A"), 0);
    EXPECT_TRUE(fs::exists(path_ + ".damaged"));
    EXPECT_TRUE(log_->contains("damaged"));
    // After the damaged file has been moved away, settings are writable again under the usual
    // name.
    s.setInt("A", 5);
    ASSERT_TRUE(s.flush());
    s.open(path_);
    EXPECT_EQ(s.getInt("A"), 5);
}

TEST_F(SettingsTest, EachDamagedFileIsSetAsideUnderItsOwnName) {
    auto& s = qe::Settings::shared();
    // Three kinds of damage: no XML at all, a root element left open, and well-formed XML with the
    // wrong root.
    const std::string damages[] = {"first damage", "<settings>second", "<other/>"};
    for (const std::string& damage : damages) {
        { std::ofstream(path_) << damage; }
        s.open(path_);
    }
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The first file takes the plain suffix and later ones count from 2, so no earlier copy is
    // overwritten.
    EXPECT_EQ(read(path_ + ".damaged"), damages[0]);
    EXPECT_EQ(read(path_ + ".damaged-2"), damages[1]);
    EXPECT_EQ(read(path_ + ".damaged-3"), damages[2]);
    // Setting aside moves the file, and `open` alone does not put a new one in its place.
    EXPECT_FALSE(fs::exists(path_));
}

// A settings file that is there but cannot be read is no damaged file: setting it aside and
// flushing would replace every stored best score with only the new values.
TEST_F(SettingsTest, UnreadableFileIsKeptAndSettingsStayReadOnly) {
    // A directory in the file's place fails every read as an I/O error does; without root,
    // a file of real values that its owner may not read fails the same way.
    fs::create_directory(path_);
    auto& s = qe::Settings::shared();
    s.open(path_);
    EXPECT_TRUE(s.readOnly());
    EXPECT_TRUE(log_->contains("cannot read"));
    EXPECT_FALSE(log_->contains("damaged"));
    s.setInt("SPELL_KEY_HIGHSCORE3", 9);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log_->contains("read-only for this run"));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_FALSE(fs::exists(path_ + ".damaged"));
    // Frees the name so that a regular file can be created there.
    fs::remove(path_);

    // Root may read a file whatever its permission bits say, so this part only works for an
    // ordinary user.
    if (::geteuid() != 0) {
        { std::ofstream(path_) << "<settings><int key=\"SPELL_KEY_HIGHSCORE3\">40</int></settings>"; }
        fs::permissions(path_, fs::perms::none);
        s.open(path_);
        EXPECT_TRUE(s.readOnly());
        EXPECT_FALSE(s.flush());
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        // Reading 40 shows that neither the 9 set earlier nor the refused flush reached the file.
        s.open(path_);
        EXPECT_EQ(s.getInt("SPELL_KEY_HIGHSCORE3"), 40);
    }
    // Once the file can be read again, a later run writes as usual.
    s.open(path_);
    // Run as root, this point is reached with no file at all: an absent file, unlike an unreadable
    // one, leaves settings writable.
    EXPECT_FALSE(s.readOnly());
    EXPECT_TRUE(s.flush());
}

TEST_F(SettingsTest, UnwritableDirectoryFailsWithALogLine) {
    auto& s = qe::Settings::shared();
    // The directory `missing` is never created, so the flush has nowhere to write.
    s.open((dir_ / "missing" / "settings.xml").string());
    s.setInt("A", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log_->contains("cannot write"));
}

// Two processes on one file (a headless run beside a window), each flushing after every
// change: its own keys, one counter both count and one best score both raise. Nothing either
// of them stored is lost to the other's flushes.
TEST_F(SettingsTest, TwoProcessesFlushingLoseNothingTheOtherStored) {
    constexpr int kChanges = 60;
    // Runs in both processes, and each opens the file for itself after the fork. It stops at the
    // first failed flush.
    auto play = [&](const std::string& who, int best) {
        auto& s = qe::Settings::shared();
        s.open(path_);
        for (int i = 0; i < kChanges; ++i) {
            s.setInt(who + std::to_string(i), i);
            s.addInt("COUNT", 1);
            // The child raises to 1000 through 1059 and the parent only to 0 through 59, so a
            // parent flush must not lower what the child stored.
            s.raiseInt("BEST", best + i);
            if (!s.flush())
                return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // `_exit` skips destructors and exit handlers, so the child neither tears down the fixture nor
    // goes on to the remaining cases.
    if (child == 0)
        ::_exit(play("child", 1000) ? 0 : 1);
    // Not an ASSERT: returning here would leave the child without a `waitpid`.
    EXPECT_TRUE(play("parent", 0));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed a flush";

    auto& s = qe::Settings::shared();
    s.open(path_);
    int lost = 0;
    for (int i = 0; i < kChanges; ++i)
        lost += (s.getInt("child" + std::to_string(i), -1) != i) +
                (s.getInt("parent" + std::to_string(i), -1) != i);
    EXPECT_EQ(lost, 0);
    // Holds only if flushes add their increments to the file's current count; writing totals would
    // let one process erase the other's.
    EXPECT_EQ(s.getInt("COUNT"), 2 * kChanges);
    EXPECT_EQ(s.getInt("BEST"), 1000 + kChanges - 1);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename(), "settings.xml") << "left behind";
}

// What a flush merges: a set value replaces the stored one, additions add to it, a raise keeps
// the larger; keys this process did not change keep what the file holds now.
TEST_F(SettingsTest, AFlushWritesItsChangesOverTheFileAsItIsNow) {
    auto& s = qe::Settings::shared();
    {
        std::ofstream(path_) << "<settings><int key=\"COUNT\">5</int><int key=\"BEST\">30</int>"
                                "<int key=\"LOW\">2</int><string key=\"MUSIC\">on</string></settings>";
    }
    s.open(path_);
    // Memory now holds 7, but the flush must apply the +2 to the 40 stored meanwhile, giving 42.
    s.addInt("COUNT", 2);
    s.raiseInt("BEST", 12);  // below the stored best
    s.raiseInt("LOW", 9);
    s.setString("MUSIC", "off");
    // Meanwhile another process stored these.
    {
        std::ofstream(path_) << "<settings><int key=\"COUNT\">40</int><int key=\"BEST\">50</int>"
                                "<int key=\"LOW\">3</int><string key=\"MUSIC\">on</string>"
                                "<int key=\"OTHER\">7</int></settings>";
    }
    ASSERT_TRUE(s.flush());
    // The first pass checks that the flush also brought the merged values into memory, such as
    // OTHER, which this process never set; the second checks the file.
    for (const bool reread : {false, true}) {
        SCOPED_TRACE(reread ? "read again" : "in memory after the flush");
        if (reread)
            s.open(path_);
        EXPECT_EQ(s.getInt("COUNT"), 42);
        EXPECT_EQ(s.getInt("BEST"), 50);
        EXPECT_EQ(s.getInt("LOW"), 9);
        EXPECT_EQ(s.getString("MUSIC"), "off");
        EXPECT_EQ(s.getInt("OTHER"), 7);
    }
}
