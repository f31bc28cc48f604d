// One window game per data folder: the real binary with SDL's dummy video driver. A second
// window on the folder tells the player, in the game's language and on standard error, that
// the game runs already and leaves with status 0; a headless run beside it plays; once the
// first has ended, a window starts again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/ScratchDir.h"

#ifndef QUORBLE_HOST_BINARY
#error "QUORBLE_HOST_BINARY names the host binary under test"
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

class OneWindowTest : public ::testing::Test {
protected:
    std::string data() const { return (scratch_ / "data").string(); }

    // Starts the binary on the test's data folder with the dummy drivers; standard error goes
    // to `errFile`.
    pid_t start(std::vector<std::string> args, const fs::path& errFile) {
        std::vector<std::string> all = {QUORBLE_HOST_BINARY, "--assets", QUORBLE_TEST_ASSET_DIR, "--data-dir",
                                        data()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("SDL_", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // The exit status, or -1 when it has not ended within `seconds`.
    static int wait(pid_t pid, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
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
    // Asks a window game to leave as the window system would, and waits for it.
    static int leave(pid_t pid) {
        ::kill(pid, SIGTERM);
        const int status = wait(pid, 20);
        if (status < 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return status;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    qe::ScratchDir scratch_{"one-window"};
};

TEST_F(OneWindowTest, ASecondWindowOnTheFolderSaysTheGameRunsAndLeaves) {
    const pid_t first = start({"--lang", "en"}, scratch_ / "first.err");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(windowLockHeld(20)) << read(scratch_ / "first.err");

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
        EXPECT_EQ(wait(second, 20), 0);
        const std::string told = read(err);
        if (c.told)
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        else
            EXPECT_EQ(told.find("already running"), std::string::npos) << told;
        EXPECT_EQ(wait(first, 0), -1) << "the first window must go on";
    }
    EXPECT_EQ(leave(first), 0);

    // The lock went with the first game: the next window plays.
    const pid_t next = start({}, scratch_ / "next.err");
    ASSERT_GT(next, 0);
    EXPECT_TRUE(windowLockHeld(20)) << read(scratch_ / "next.err");
    EXPECT_EQ(wait(next, 0.5), -1) << read(scratch_ / "next.err");
    EXPECT_EQ(leave(next), 0);
}

}  // namespace
