/*
 * Resolves asset names to paths and reads files, with one process-wide object holding the asset
 * root, its alias table and the writable directory. Construction takes both directories from the
 * environment or built-in defaults, and the setters can replace them later. Changing the root
 * reloads the aliases, through which relative names are then resolved. The writable directory is
 * only created when its path is first asked for.
 */
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/AppIdentity.h"
#include "base/Log.h"

#ifndef QUORBLE_DEFAULT_ASSET_DIR
#define QUORBLE_DEFAULT_ASSET_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace qe {

FileUtils& FileUtils::shared() {
    // Never deleted, so the reference stays usable even in destructors that run at program exit.
    static FileUtils* instance = new FileUtils();
    return *instance;
}

FileUtils::FileUtils() {
    setAssetRoot(defaultAssetRoot());
    setWritableDir(defaultWritableDir());
}

std::string FileUtils::defaultAssetRoot() {
    const std::string variable = appIdentity().envPrefix + "ASSETS";
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(variable.c_str()); env && *env)
        return env;
    return QUORBLE_DEFAULT_ASSET_DIR;
}

std::string FileUtils::defaultWritableDir() {
    const AppIdentity& app = appIdentity();
    const std::string variable = app.envPrefix + "DATA_DIR";
    if (const char* env = std::getenv(variable.c_str()); env && *env)
        return env;
    if (const std::string base = xdgBaseDir("XDG_DATA_HOME", "/.local/share"); !base.empty())
        return base + "/" + app.dataFolder;
    // Reached only when neither XDG_DATA_HOME nor HOME holds an absolute path.
    return (fs::temp_directory_path() / app.dataFolder).string();
}

std::string FileUtils::defaultStateDir() {
    const AppIdentity& app = appIdentity();
    if (const std::string base = xdgBaseDir("XDG_STATE_HOME", "/.local/state"); !base.empty())
        return base + "/" + app.dataFolder + "/";
    return (fs::temp_directory_path() / app.dataFolder).string() + "/";
}

std::string FileUtils::xdgBaseDir(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + underHome;
    return {};
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = dir;
    // Lookups add their own "/", so "/srv/assets//" is kept as "/srv/assets"; the size check
    // leaves a root of "/" alone.
    while (assetRoot_.size() > 1 && assetRoot_.back() == '/')
        assetRoot_.pop_back();
    loadAliases();
}

void FileUtils::setWritableDir(const std::string& dir) {
    // An empty name becomes "./", which also keeps back() valid on the next line.
    std::string path = dir.empty() ? std::string(".") : dir;
    if (path.back() != '/')
        path.push_back('/');
    writablePath_ = path;
    // Makes the next writablePath() call create the new directory, even if an earlier one was
    // already made.
    writableMade_ = false;
}

const std::string& FileUtils::writablePath() const {
    if (!writableMade_) {
        // Set before the attempt, so a failure is logged once and not retried until
        // setWritableDir() is called again; the path is returned either way.
        writableMade_ = true;
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
        if (ec)
            log("files: cannot create the writable directory %s: %s", writablePath_.c_str(),
                ec.message().c_str());
    }
    return writablePath_;
}

void FileUtils::loadAliases() {
    aliases_.clear();
    std::string text;
    // A root without a table is normal: readFile() logs nothing and the aliases stay empty.
    if (!readFile(assetRoot_ + "/asset-aliases.txt", text))
        return;
    for (std::size_t start = 0; start < text.size();) {
        // The min turns "not found" into the end of the text, so a last line without a newline
        // still counts: for "a<TAB>b", end is 3, start becomes 4 and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string_view::npos)
            continue;
        // The name ends at the first tab, and a later line for the same name replaces the earlier
        // one.
        aliases_[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
    }
}

std::string FileUtils::fullPath(const std::string& path) const {
    if (path.empty())
        return path;
    if (path[0] == '/')
        return path;
    const auto alias = aliases_.find(path);
    if (alias == aliases_.end())
        return assetRoot_ + "/" + path;
    // An alias may name a file outside the tree (a font of the system's font packages).
    return alias->second[0] == '/' ? alias->second : assetRoot_ + "/" + alias->second;
}

bool FileUtils::exists(const std::string& path) const {
    if (path.empty())
        return false;
    // With an error code the check does not throw; a failed lookup, like a directory, gives false.
    std::error_code ec;
    return fs::is_regular_file(fullPath(path), ec);
}

bool FileUtils::readWhole(const std::string& path, std::string& out) const {
    const std::string full = fullPath(path);
    if (!readFile(full, out)) {
        log("files: cannot read %s", full.c_str());
        return false;
    }
    return true;
}

bool FileUtils::readFile(const std::string& fullPath, std::string& out, std::size_t maxBytes) {
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string text;
    char chunk[16384];
    bool failed = false;
    while (text.size() < maxBytes) {
        // Caps the last read at what is left: with maxBytes 20000, a full first chunk of 16384
        // leaves at most 3616.
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, maxBytes - text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (failed)
        return false;
    // Assigned only after success, so a failed read leaves the caller's string as it was.
    out = std::move(text);
    return true;
}

}  // namespace qe
