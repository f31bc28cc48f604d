// A file's bytes mapped read-only into memory: pages are read from the file as they are
// touched and can be dropped again by the system, so a large file (a CJK face of several
// megabytes) costs resident memory only for the parts in use.
//
// Pitfall: the bytes are the file's own. A file cut short while mapped makes a read past its
// new end fault, so map only files the program does not write (assets).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace qe {

class MappedFile {
public:
    // Maps `fullPath` (an absolute path); null, with a log line, when it cannot be opened or
    // read. An empty file maps to an empty view.
    static std::shared_ptr<const MappedFile> open(const std::string& fullPath);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Valid while this object lives.
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Gives the pages read so far back to the system: the process no longer counts them as
    // resident, and a later read maps them again from the system's file cache, same bytes.
    // Nothing for a heap copy.
    void dropResidentPages() const;

private:
    MappedFile() = default;

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;  // else data_ is a heap copy (a system without mappings)
};

}  // namespace qe
