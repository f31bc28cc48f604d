#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each line of the file carries the local time it was written, to the millisecond and with
// the zone, so lines of runs days apart and of two processes can be told apart.
TEST(LogFile, EachLineStartsWithItsLocalTimeStamp) {
    qe::ScratchDir dir("log-stamp");
    {
        qe::FileLogSink sink((dir / "game.log").string());
        sink.write("host: first");
        sink.write("host: second");
    }
    const std::vector<std::string> lines = linesOf(dir / "game.log");
    ASSERT_EQ(lines.size(), 2u);
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4} host: (first|second))");
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
}

// The log keeps one old copy: a file that reaches the limit, at start or while it is
// written, moves to ".1" over the copy before, and the newest lines are always kept.
TEST(LogFile, RotatesAtItsLimitKeepingOneOldCopy) {
    qe::ScratchDir dir("log-rotate");
    const fs::path path = dir / "game.log";
    const fs::path old = dir / "game.log.1";
    constexpr long kLimit = 1000;
    std::ofstream(path) << std::string(kLimit, 'x') << "\n";
    std::ofstream(old) << "the oldest run\n";
    {
        qe::FileLogSink sink(path.string(), false, kLimit);
        EXPECT_EQ(linesOf(old), std::vector<std::string>{std::string(kLimit, 'x')})
            << "a full log is moved aside at start, over the older copy";
        for (int i = 0; i < 100; ++i)
            sink.write("line " + std::to_string(i));
        EXPECT_FALSE(sink.failed());
    }
    EXPECT_LT(fs::file_size(path), static_cast<std::uintmax_t>(kLimit));
    EXPECT_LT(fs::file_size(old), static_cast<std::uintmax_t>(kLimit + 100));
    EXPECT_FALSE(fs::exists(dir / "game.log.2"));
    std::vector<std::string> kept = linesOf(old);
    for (const std::string& line : linesOf(path))
        kept.push_back(line);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept.back().ends_with(" line 99"));
    // The lines kept are the newest ones, each once and in order.
    const int first = 100 - static_cast<int>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i].ends_with(" line " + std::to_string(first + static_cast<int>(i)))) << kept[i];
}

// A log under the limit is appended to, not moved aside: the runs since the last rotation stay.
TEST(LogFile, AppendsBelowItsLimit) {
    qe::ScratchDir dir("log-append");
    const fs::path path = dir / "game.log";
    std::ofstream(path) << "an earlier run\n";
    {
        qe::FileLogSink sink(path.string(), false, 1000);
        sink.write("this run");
    }
    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "an earlier run");
    EXPECT_TRUE(lines[1].ends_with(" this run"));
    EXPECT_FALSE(fs::exists(dir / "game.log.1"));
}

}  // namespace
