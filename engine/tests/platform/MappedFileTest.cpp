/*
 * Checks that a mapped file shows the bytes on disk, that a missing file or a directory gives null
 * and a log line, and that dropping pages frees resident memory without changing what is read. The
 * last part measures the mapping through residentKiB() and is skipped where that finds no figure.
 */
#include "platform/MappedFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

TEST(MappedFileTest, MapsTheBytesOfAFileAndRefusesWhatIsNoFile) {
    const qe::ScratchDir scratch("mapped");
    // 4 + 1 + 4 + 1 = 10 bytes; without the length the string would end at the zero byte.
    const std::string bytes("head\0tail\xFF", 10);
    const std::string file = scratch.write("face.ttf", bytes).string();
    const std::string empty = scratch.write("empty.ttf", "").string();
    qe::LogCapture log;

    const auto mapped = qe::MappedFile::open(file);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), bytes);

    // mmap() refuses a length of zero, so an empty file is a case of its own: an object of size 0,
    // not null.
    const auto none = qe::MappedFile::open(empty);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->size(), 0u);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(qe::MappedFile::open((scratch.path() / "missing.ttf").string()), nullptr);
    EXPECT_TRUE(log.contains("cannot open"));
    EXPECT_EQ(qe::MappedFile::open(scratch.path().string()), nullptr);
    EXPECT_TRUE(log.contains("is not a readable file"));
}

namespace {

// The resident kilobytes of the mapping that starts at `start`, from /proc/self/smaps.
long residentKiB(const void* start) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        // A line such as 7f00-7f10 starts a mapping. Field names can begin with a hex digit too:
        // Anonymous gives a, then n instead of the dash, and is passed over.
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::stol(line.substr(4));
        }
    }
    return -1;
}

}  // namespace

// A face read for a while has most of its file resident; dropping the pages takes them out
// of the process's resident memory, and the bytes read afterwards are the file's.
TEST(MappedFileTest, DroppedPagesLeaveTheResidentSetAndReadTheSameBytesAgain) {
    const qe::ScratchDir scratch("mapped");
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4096);
    const auto mapped = qe::MappedFile::open(scratch.write("face.ttf", bytes).string());
    ASSERT_NE(mapped, nullptr);
    // This comparison also brings the whole 1024 KiB into memory, which the figure below depends
    // on.
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), bytes);
    const long read = residentKiB(mapped->data());
    if (read < 0)
        GTEST_SKIP() << "no /proc/self/smaps here";
    EXPECT_GE(read, 1000);

    mapped->dropResidentPages();
    // Measured before the next comparison, which brings the pages back; 8 KiB leaves room for two
    // pages of 4 KiB.
    EXPECT_LE(residentKiB(mapped->data()), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), bytes);
    EXPECT_GE(residentKiB(mapped->data()), 1000);
}
