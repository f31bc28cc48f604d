// A SQLite file system for tests that refuses what a file's permissions would: while a
// FaultVfs lives it is SQLite's default, and the main database files whose name ends with
// its suffix open read-only (as a file without write permission does) or not at all (as an
// unreadable one does, EACCES). Everything else goes to the real file system. Works where
// permissions do not stop the process (root).
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <string>

class FaultVfs {
public:
    enum class Fault { ReadOnly, Unreadable };

    FaultVfs(std::string suffix, Fault fault) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "quorble-fault";
        vfs_.xOpen = &FaultVfs::open;
        current() = this;
        suffix_ = std::move(suffix);
        fault_ = fault;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        current() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // How many opens of a matching file it refused or made read-only.
    int faults() const { return faults_; }

private:
    static FaultVfs*& current() {
        static FaultVfs* instance = nullptr;
        return instance;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultVfs* self = current();
        const std::string path = name ? name : "";
        const bool matches =
            (flags & SQLITE_OPEN_MAIN_DB) && path.size() >= self->suffix_.size() &&
            path.compare(path.size() - self->suffix_.size(), std::string::npos, self->suffix_) == 0;
        if (matches) {
            ++self->faults_;
            if (self->fault_ == Fault::Unreadable) {
                file->pMethods = nullptr;
                errno = EACCES;
                return SQLITE_CANTOPEN;
            }
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        return self->real_->xOpen(self->real_, name, file, flags, outFlags);
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::string suffix_;
    Fault fault_ = Fault::ReadOnly;
    int faults_ = 0;
};
