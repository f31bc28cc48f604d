/*
 * Opens a file with content, an empty file, a missing path and a directory, and checks the mapping
 * or the null and log line that each gives.
 */
#include "platform/MappedFile.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

TEST(MappedFileTest, MapsTheBytesOfAFileAndRefusesWhatIsNoFile) {
    const qe::ScratchDir scratch("mapped");
    // The length is explicit because a plain literal would stop at the zero byte: 4 + 1 + 4 + 1 =
    // 10.
    const std::string bytes("head\0tail\xFF", 10);
    const std::string file = scratch.write("face.ttf", bytes).string();
    const std::string empty = scratch.write("empty.ttf", "").string();
    qe::LogCapture log;

    const auto mapped = qe::MappedFile::open(file);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), bytes);

    // Null is kept for failure, so an empty file yields an object of size 0.
    const auto none = qe::MappedFile::open(empty);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->size(), 0u);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(qe::MappedFile::open((scratch.path() / "missing.ttf").string()), nullptr);
    EXPECT_TRUE(log.contains("cannot open"));
    EXPECT_EQ(qe::MappedFile::open(scratch.path().string()), nullptr);
    EXPECT_TRUE(log.contains("is not a readable file"));
}
