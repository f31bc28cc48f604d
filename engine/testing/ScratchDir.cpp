/*
 * Creates a uniquely named directory, trying the system's temporary location and then the working
 * directory, and deletes the tree on destruction unless the environment asks to keep it. An empty
 * path_ marks a failed attempt between the two tries.
 */
#include "testing/ScratchDir.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qe {

namespace {

// Unset, empty or starting with '0' means remove; other values keep the directory.
bool keepOutput() {
    const char* keep = std::getenv("QE_KEEP_TEST_OUTPUT");
    return keep && *keep && *keep != '0';
}

// mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the pattern.
fs::path makeUnique(const fs::path& parent, const std::string& label) {
    std::string pattern = (parent / ("quorble-" + label + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return {};
    return fs::path(buffer.data());
}

}  // namespace

ScratchDir::ScratchDir(const std::string& label) {
    std::error_code ec;
    const fs::path systemTemp = fs::temp_directory_path(ec);
    if (!ec)
        path_ = makeUnique(systemTemp, label);
    if (path_.empty())
        path_ = makeUnique(fs::current_path(ec), label);
    if (path_.empty()) {
        std::fprintf(
            stderr,
            "ScratchDir: cannot make a directory for \"%s\" in the temporary or the working directory\n",
            label.c_str());
        std::abort();
    }
}

ScratchDir::~ScratchDir() {
    if (keepOutput()) {
        std::fprintf(stderr, "ScratchDir: kept %s\n", path_.c_str());
        return;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    fs::remove_all(path_, ec);
}

fs::path ScratchDir::write(const std::string& name, const std::string& text) const {
    const fs::path full = path_ / name;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    std::ofstream(full, std::ios::binary) << text;
    return full;
}

}  // namespace qe
