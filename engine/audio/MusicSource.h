// Background music as the mixer pulls it: 16-bit frames at kMixRate, a block at a time.
// An Ogg Vorbis track is decoded as it plays, from its compressed image in memory, so the
// audio thread never waits on the disk and a track costs its file size, not its length;
// anything else (WAV) is decoded whole once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class MusicSource {
public:
    virtual ~MusicSource() = default;
    // 1 or 2; read() writes this many samples a frame.
    virtual int channels() const = 0;
    // Writes up to `frames` frames into `out`. A looping track always fills them all; one
    // that does not loop writes fewer at its end, then 0. Cheap enough for the audio thread.
    virtual int read(std::int16_t* out, int frames) = 0;
    // Why the track stopped early (damaged data), empty while all is well.
    virtual std::string error() const { return {}; }
};

// The track in `bytes` (an Ogg Vorbis or WAV image), repeated forever when `loop`. Null,
// with the reason in `error`, when it holds no sound that can be played.
std::unique_ptr<MusicSource> openMusic(std::shared_ptr<const std::vector<std::uint8_t>> bytes, bool loop,
                                       std::string& error);

}  // namespace qe
