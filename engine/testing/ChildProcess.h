// Starts another program the way a person or CI would, for tests that run a real binary:
// its arguments as given, an environment built from the test's own, standard output thrown
// away and standard error into a file of the test's (or thrown away too).
//
//   qe::ChildSpawn spawn{{binary, "--headless", "--script", script}};
//   spawn.set = {"SDL_VIDEODRIVER=dummy"};
//   spawn.keep = [](const std::string& entry) { return entry.rfind("SDL_", 0) != 0; };
//   spawn.errFile = dir / "stderr.txt";
//   const int status = qe::runChild(spawn);
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qe {

struct ChildSpawn {
    std::vector<std::string> argv;  // argv[0] is the program's path
    // "NAME=value" entries set for the child, ahead of what it inherits.
    std::vector<std::string> set;
    // Which inherited "NAME=value" entries pass; empty: all of them.
    std::function<bool(const std::string&)> keep;
    // Standard error goes here (made or emptied); empty: thrown away.
    std::filesystem::path errFile;
    // The child's working directory, where relative paths it is given land; empty: the test's.
    std::filesystem::path workingDir;
};

// The child's process id, or -1 when it could not be started.
pid_t startChild(const ChildSpawn& spawn);

// The child's exit status (128 + the signal when a signal ended it), or -1 when it has not
// ended within `seconds` (a negative `seconds`: waits as long as it takes).
int waitChild(pid_t pid, double seconds = -1);

// Starts the child and waits for it: its exit status, or -1 when it could not be started.
int runChild(const ChildSpawn& spawn);

// Asks the child to leave (SIGTERM), as a window system would, and waits up to `seconds`;
// one that has not left by then is killed. Its exit status, or -1 when it had to be killed.
int endChild(pid_t pid, double seconds = 20);

// The whole text of a file; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);

}  // namespace qe
