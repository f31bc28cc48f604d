/*
 * Lets libvorbisfile treat a shared byte vector as a file, through read, seek and tell callbacks
 * on a cursor. open() builds a File with that cursor and the decoder state, then takes channels
 * and rate from the stream; read(), frames() and rewind() work on it and answer 0, -1 and false
 * while there is none. A failed open() drops the File, so those answers apply again.
 */
#include "audio/VorbisReader.h"

#include <SDL_endian.h>

#include <algorithm>
#include <cstring>

#include "audio/VorbisLibrary.h"

namespace qe {

namespace {

// Where the decoder stands in the shared image.
struct MemoryCursor {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t position = 0;
};

std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    if (size == 0)
        return 0;
    // Cannot wrap: reads advance by whole items that fit, and seekMemory() refuses a target past
    // the end.
    const std::size_t left = cursor->bytes->size() - cursor->position;
    // Whole items only: with 10 bytes left and a size of 4, 2 items (8 bytes) are copied.
    const std::size_t items = std::min(count, left / size);
    std::memcpy(out, cursor->bytes->data() + cursor->position, items * size);
    cursor->position += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* cursor = static_cast<MemoryCursor*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(cursor->position);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(cursor->bytes->size());
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target, as the library seeks there to learn the length.
    if (target < 0 || target > static_cast<ogg_int64_t>(cursor->bytes->size()))
        return -1;
    cursor->position = static_cast<std::size_t>(target);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryCursor*>(source)->position);
}

const char* describe(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not a Vorbis stream";
        case OV_EBADHEADER:
            return "damaged Vorbis header";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EREAD:
            return "read error";
        case OV_EBADLINK:
            return "damaged Ogg link";
        default:
            return "damaged Vorbis data";
    }
}

}  // namespace

// The decoder keeps the address of `cursor`, so a File stays in one place on the heap while it is
// open.
struct VorbisReader::File {
    MemoryCursor cursor;
    OggVorbis_File vf{};
    // Set only after a successful opening, so the destructor never clears a decoder that was not
    // opened.
    bool open = false;

    ~File() {
        if (open)
            vorbisLibrary().clear(&vf);
    }
};

VorbisReader::VorbisReader() = default;
VorbisReader::~VorbisReader() = default;

bool VorbisReader::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& error) {
    const VorbisLibrary& vorbis = vorbisLibrary();
    if (!vorbis.ok()) {
        error = vorbis.error;
        file_.reset();
        return false;
    }
    file_ = std::make_unique<File>();
    file_->cursor.bytes = std::move(bytes);
    // No close callback: the cursor's shared pointer releases the image.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    const int result = vorbis.openCallbacks(&file_->cursor, &file_->vf, nullptr, 0, callbacks);
    if (result != 0) {
        error = describe(result);
        file_.reset();
        return false;
    }
    file_->open = true;
    const vorbis_info* info = vorbis.info(&file_->vf, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        error = "Vorbis stream without channels or rate";
        file_.reset();
        return false;
    }
    channels_ = info->channels;
    rate_ = static_cast<int>(info->rate);
    return true;
}

int VorbisReader::read(std::int16_t* out, int frames) {
    if (!file_)
        return 0;
    // Two bytes a sample: a stereo frame takes 4 bytes, so 1024 frames ask for 4096.
    const int frameBytes = 2 * channels_;
    const int wanted = frames * frameBytes;
    int filled = 0;
    int holes = 0;
    while (filled < wanted) {
        int section = 0;
        // One call may give fewer bytes than asked, hence the loop.
        const long got =
            vorbisLibrary().read(&file_->vf, reinterpret_cast<char*>(out) + filled, wanted - filled,
                                 SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (got == 0)
            break;
        // Counted per call: 63 gaps are skipped, the 64th ends the read as an error.
        if (got == OV_HOLE && ++holes < 64)
            continue;  // a gap in the data: the decoder carries on after it
        if (got < 0) {
            error_ = describe(static_cast<int>(got));
            // Frames decoded before the error are still handed over; -1 means there were none.
            return filled > 0 ? filled / frameBytes : -1;
        }
        filled += static_cast<int>(got);
    }
    return filled / frameBytes;
}

std::int64_t VorbisReader::frames() const {
    if (!file_)
        return -1;
    const ogg_int64_t total = vorbisLibrary().pcmTotal(&file_->vf, -1);
    return total >= 0 ? static_cast<std::int64_t>(total) : -1;
}

bool VorbisReader::rewind() {
    return file_ && vorbisLibrary().rawSeek(&file_->vf, 0) == 0;
}

}  // namespace qe
