// One window game per data folder: the real binary with SDL's dummy video driver. A second
// window on the folder tells the player, in the game's language and on standard error, that
// the game runs already and leaves with status 0; a headless run beside it plays; once the
// first has ended, a window starts again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/ChildProcess.h"
#include "testing/ScratchDir.h"

#ifndef QUORBLE_HOST_BINARY
#error "QUORBLE_HOST_BINARY names the host binary under test"
#endif

namespace fs = std::filesystem;

namespace {

class OneWindowTest : public ::testing::Test {
protected:
    std::string data() const { return (scratch_ / "data").string(); }

    // Starts the binary on the test's data folder with the dummy drivers; standard error goes
    // to `errFile`.
    pid_t start(std::vector<std::string> args, const fs::path& errFile) {
        qe::ChildSpawn spawn{{QUORBLE_HOST_BINARY, "--assets", QUORBLE_TEST_ASSET_DIR, "--data-dir", data()}};
        spawn.argv.insert(spawn.argv.end(), args.begin(), args.end());
        spawn.set = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        spawn.keep = [](const std::string& entry) { return entry.rfind("SDL_", 0) != 0; };
        spawn.errFile = errFile;
        return qe::startChild(spawn);
    }
    // Waits until some process holds the window lock of the folder.
    bool windowLockHeld(double seconds) const {
        const std::string lock = data() + "/window.lock";
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
                ::close(fd);
                if (held)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    qe::ScratchDir scratch_{"one-window"};
};

TEST_F(OneWindowTest, ASecondWindowOnTheFolderSaysTheGameRunsAndLeaves) {
    const pid_t first = start({"--lang", "en"}, scratch_ / "first.err");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(windowLockHeld(20)) << qe::fileText(scratch_ / "first.err");

    std::ofstream(scratch_ / "short.txt") << "wait 0.5\nquit\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* told;
    } cases[] = {
        {"a second window, English", {"--lang", "en"}, "quorble: Quorble is already running"},
        {"a second window, Chinese", {"--lang", "zh"}, "quorble: Quorble 已在运行"},
        {"a headless run beside it", {"--headless", "--script", (scratch_ / "short.txt").string()}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path err = scratch_ / "second.err";
        const pid_t second = start(c.args, err);
        ASSERT_GT(second, 0);
        EXPECT_EQ(qe::waitChild(second, 20), 0);
        const std::string told = qe::fileText(err);
        if (c.told)
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        else
            EXPECT_EQ(told.find("already running"), std::string::npos) << told;
        EXPECT_EQ(qe::waitChild(first, 0), -1) << "the first window must go on";
    }
    EXPECT_EQ(qe::endChild(first), 0);

    // The lock went with the first game: the next window plays.
    const pid_t next = start({}, scratch_ / "next.err");
    ASSERT_GT(next, 0);
    EXPECT_TRUE(windowLockHeld(20)) << qe::fileText(scratch_ / "next.err");
    EXPECT_EQ(qe::waitChild(next, 0.5), -1) << qe::fileText(scratch_ / "next.err");
    EXPECT_EQ(qe::endChild(next), 0);
}

}  // namespace
