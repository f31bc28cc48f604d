/*
 * Checks how SharedLibrary loads a library by name, binds its functions to typed pointers and
 * reports what is absent. One test follows a library that cannot be loaded, the other a real one,
 * libm.so.6, so they need a system that has it. The LogCapture is made before the library, because
 * loading may already log.
 */
#include "base/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/LogCapture.h"

namespace {

TEST(SharedLibraryTest, AMissingLibraryLogsWhatGoesWithoutItAndEveryBindFailsWithALine) {
    qe::LogCapture log;
    qe::SharedLibrary library("libquorble-no-such-library.so.1", "tests go without it");
    EXPECT_FALSE(library.ok());
    EXPECT_NE(library.error().find("cannot load libquorble-no-such-library.so.1"), std::string::npos);
    EXPECT_TRUE(log.contains("tests go without it"));
    log.clear();

    // Starts out pointing at a real function, so the null check below shows that a failed bind
    // clears the pointer.
    double (*cosine)(double) = &std::cos;
    EXPECT_FALSE(library.bind(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_TRUE(log.contains("libquorble-no-such-library.so.1 is not loaded, so it has no cos"));
    log.clear();
    EXPECT_FALSE(library.bind(cosine, "sin"));
    EXPECT_TRUE(log.lines().empty()) << "one line for the library, not one per function";
}

TEST(SharedLibraryTest, AnOpenLibraryBindsItsFunctionsAndNamesOneItLacks) {
    qe::LogCapture log;
    qe::SharedLibrary& library = qe::SharedLibrary::open("libm.so.6", "tests go without it");
    EXPECT_EQ(&library, &qe::SharedLibrary::open("libm.so.6", "again")) << "opened once for the process";
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(library.bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(library.ok());
    EXPECT_EQ(library.error(), "");

    // A separate object from the one open() shares, since a failed bind turns ok() false even
    // though the library itself loaded.
    qe::SharedLibrary other("libm.so.6", "tests go without it");
    double (*missing)(double) = nullptr;
    EXPECT_FALSE(other.bind(missing, "quorble_no_such_function"));
    EXPECT_FALSE(other.ok());
    EXPECT_EQ(other.error(), "libm.so.6 has no quorble_no_such_function");
    EXPECT_TRUE(log.contains("libm.so.6 has no quorble_no_such_function (another version?)"));
}

}  // namespace
