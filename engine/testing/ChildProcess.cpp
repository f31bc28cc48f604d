/*
 * Runs another program through posix_spawn and turns its end into one integer. startChild() gives
 * a process id, waitChild() collects the exit status for it, and runChild() and endChild() combine
 * these for the plain run and for stopping a child that is still running. Each started child has
 * to be waited for, or it stays behind as a zombie.
 */
#include "testing/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace qe {

namespace {

// The result points into `strings`, which must neither change nor go away while it is in use. The
// closing null ends the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// An exit code of 3 stays 3; an end by SIGKILL (9) gives 137.
int statusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

pid_t startChild(const ChildSpawn& spawn) {
    if (spawn.argv.empty())
        return -1;
    std::vector<std::string> args = spawn.argv;
    // The set entries come first, so a lookup that takes the first match finds them before an
    // inherited entry of the same name.
    std::vector<std::string> env = spawn.set;
    for (char** e = environ; *e; ++e) {
        if (!spawn.keep || spawn.keep(*e))
            env.emplace_back(*e);
    }
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    const std::string errPath = spawn.errFile.empty() ? "/dev/null" : spawn.errFile.string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order: a relative errFile is opened from the test's directory, before the
    // child changes to its own.
    if (!spawn.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, spawn.workingDir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitChild(pid_t pid, double seconds) {
    if (pid <= 0)
        return -1;
    int status = 0;
    if (seconds < 0)
        return ::waitpid(pid, &status, 0) == pid ? statusOf(status) : -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Checked before the deadline, so even 0 seconds looks once. On a timeout the child keeps
        // running and its id can be waited for again.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return statusOf(status);
        if (std::chrono::steady_clock::now() >= until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int runChild(const ChildSpawn& spawn) {
    return waitChild(startChild(spawn));
}

int endChild(pid_t pid, double seconds) {
    if (pid <= 0)
        return -1;
    ::kill(pid, SIGTERM);
    const int status = waitChild(pid, seconds);
    // SIGKILL cannot be ignored, so the second wait ends soon; it reaps the child.
    if (status < 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return status;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qe
