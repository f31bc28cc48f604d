// A fresh directory of its own for one test or benchmark, removed with everything in it
// when the object goes. Each one is new and unique (made by mkdtemp), so two tests, two
// test processes or a leftover of an earlier run never share one.
//
//   qe::ScratchDir dir("settings");
//   std::ofstream(dir / "settings.xml") << "...";
//   files.setWritableDir(dir.str());
//
// QE_KEEP_TEST_OUTPUT=1 in the environment keeps the directories (and logs where they
// are) for a look at what a test wrote.
#pragma once

#include <filesystem>
#include <string>

namespace qe {

class ScratchDir {
public:
    // Makes "<system temporary directory>/quorble-<label>-XXXXXX"; when the system's
    // temporary directory cannot be used, the same name in the working directory. A test
    // cannot run without one, so failing both ends the process with a message.
    explicit ScratchDir(const std::string& label = "test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path with a trailing separator, as FileUtils takes its directories.
    std::string str() const { return path_.string() + "/"; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `text` to the file `name` below the directory, making folders on the way.
    // Returns the file's path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace qe
