#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "base/Log.h"

namespace qe {

namespace {

// A failed write leaves the reason in errno; the last step that failed names itself.
bool fail(const std::string& path, const char* step, int error) {
    log("files: cannot write %s (%s: %s); the old file is kept", path.c_str(), step,
        error != 0 ? std::strerror(error) : "failed");
    return false;
}

// Makes the rename itself durable: without it a crash right after the rename can bring the
// old directory entry back.
void syncDirectoryOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& fill) {
    // The process's id in the name: another process that opens the same file knows the
    // temporary file belongs to a write that may still be under way.
    std::string pattern = path + ".tmp." + std::to_string(::getpid()) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return fail(path, "creating the temporary file", errno);
    const std::string tmp(name.data());
    // mkstemp makes the file private to its owner; the target gets the usual mode.
    ::fchmod(fd, 0644);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(path, "opening the temporary file", error);
    }
    auto abandon = [&](const char* step, int error) {
        std::fclose(file);
        ::unlink(tmp.c_str());
        return fail(path, step, error);
    };
    errno = 0;
    if (!fill(file))
        return abandon("writing", errno);
    if (std::fflush(file) != 0 || std::ferror(file))
        return abandon("writing", errno);
    if (::fsync(fd) != 0)
        return abandon("syncing", errno);
    if (std::fclose(file) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return fail(path, "closing", error);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return fail(path, "renaming the temporary file", error);
    }
    syncDirectoryOf(path);
    return true;
}

namespace {

// A name an earlier build's writes made (the prefix and six characters, no process id).
constexpr auto kUnownedAge = std::chrono::minutes(1);

bool processIsAlive(long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

void removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = target.filename().string() + ".tmp.";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        bool stale = false;
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            // Exactly what mkstemp made of an earlier build's pattern; no owner to ask, so
            // only one no write could still be busy with.
            std::error_code timeError;
            const auto written = fs::last_write_time(entry.path(), timeError);
            stale =
                rest.size() == 6 && !timeError && fs::file_time_type::clock::now() - written > kUnownedAge;
        } else if (rest.size() == dot + 7 && dot > 0 && rest.find_first_not_of("0123456789") == dot) {
            // "<pid>.XXXXXX": stale once its process is gone.
            stale = !processIsAlive(std::strtol(rest.c_str(), nullptr, 10));
        }
        if (stale) {
            std::error_code removeError;
            fs::remove(entry.path(), removeError);
        }
    }
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    return writeFileAtomically(path, [&](std::FILE* file) {
        if (bytes.empty())
            return true;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return false;
        // A short file that claims success is what this whole helper exists to prevent: the
        // size on disk must be the size asked for.
        struct stat st {};
        return std::fflush(file) == 0 && ::fstat(fileno(file), &st) == 0 &&
               static_cast<std::size_t>(st.st_size) == bytes.size();
    });
}

}  // namespace qe
