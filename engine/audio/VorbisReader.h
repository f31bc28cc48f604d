// Decodes an Ogg Vorbis image held in memory, a block at a time, with libvorbisfile.
// The image is shared, so a track cached for replay is not copied per stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class VorbisReader {
public:
    VorbisReader();
    ~VorbisReader();
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    // Reads the stream's headers. False, with the reason in `error`, when `bytes` hold no
    // Vorbis stream.
    bool open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& error);
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // Frames in the whole stream, or -1 when the stream does not say.
    std::int64_t frames() const;

    // Decodes up to `frames` frames of 16-bit interleaved samples into `out`. Returns the
    // frames written, 0 at the end of the stream, or -1 (reason in error()) when the
    // stream is damaged past repair.
    int read(std::int16_t* out, int frames);
    // Goes back to the first sample; false when the stream cannot seek.
    bool rewind();
    const std::string& error() const { return error_; }

private:
    struct File;
    std::unique_ptr<File> file_;
    int channels_ = 0;
    int rate_ = 0;
    std::string error_;
};

}  // namespace qe
