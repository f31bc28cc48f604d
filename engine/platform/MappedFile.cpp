#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Log.h"

namespace qe {

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& fullPath) {
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("files: cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("files: %s is not a readable file", fullPath.c_str());
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<MappedFile> file(new MappedFile());
    file->size_ = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file keeps its null data_, on which the
    // destructor's delete[] does nothing.
    if (file->size_ == 0) {
        ::close(fd);
        return file;
    }
    void* bytes = ::mmap(nullptr, file->size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (bytes != MAP_FAILED) {
        file->data_ = static_cast<const unsigned char*>(bytes);
        file->mapped_ = true;
        ::close(fd);  // the mapping keeps the file
        return file;
    }
    // Some file systems cannot map; the bytes are read into the heap instead.
    auto* copy = new unsigned char[file->size_];
    std::size_t done = 0;
    // read may deliver less than asked, so it continues from the offset reached; 0 means the file
    // ended early.
    while (done < file->size_) {
        const ssize_t n = ::read(fd, copy + done, file->size_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Handed over before the check, so the failure return below frees the buffer through the
    // destructor.
    file->data_ = copy;
    if (done != file->size_) {
        log("files: cannot read %s: %s", fullPath.c_str(), done ? "cut short" : std::strerror(errno));
        return nullptr;
    }
    return file;
}

void MappedFile::dropResidentPages() const {
    // The mapping is private and read-only, so no page of it holds anything but the file's
    // bytes: dropping them loses nothing.
    if (mapped_ && size_ > 0)
        ::madvise(const_cast<unsigned char*>(data_), size_, MADV_DONTNEED);
}

MappedFile::~MappedFile() {
    if (mapped_) {
        ::munmap(const_cast<unsigned char*>(data_), size_);
    } else {
        delete[] data_;
    }
}

}  // namespace qe
