// A sound decoded into memory at the mixer's rate, and the decoders that make one from a
// WAV file, an Ogg Vorbis file or a PcmSound. Effects are held this way; music streams
// instead (MusicSource.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/PcmSound.h"

namespace qe {

// Frames a second everything is mixed at; the audio device converts to its own rate.
constexpr int kMixRate = 44100;

struct SoundClip {
    int channels = 1;  // 1 or 2; stereo samples are interleaved left, right
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// The whole of a file. False, with the reason in `error`, when it cannot be read or is
// larger than 64 MiB.
bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
// True when `bytes` start like an Ogg stream (rather than a WAV file).
bool looksLikeOgg(const std::vector<std::uint8_t>& bytes);

// Decodes a WAV (any encoding SDL reads) or Ogg Vorbis image at kMixRate, mono or stereo
// as the source (more channels are mixed down to stereo). Null, with the reason in
// `error`, when it holds no sound that can be decoded.
std::shared_ptr<const SoundClip> decodeSound(const std::vector<std::uint8_t>& bytes, std::string& error);
// Bytes of 16-bit samples that decodeSound() would make of `bytes`, as the stream's header
// tells (the image's own size for a WAV file or a stream that does not say).
std::size_t decodedBytesOf(const std::vector<std::uint8_t>& bytes);
// readFileBytes then decodeSound.
std::shared_ptr<const SoundClip> decodeSoundFile(const std::string& path, std::string& error);
// The sound at kMixRate; null, with the reason, when it is empty or cannot be converted.
std::shared_ptr<const SoundClip> clipFromPcm(const PcmSound& sound, std::string& error);

// Converts interleaved samples in any SDL audio format to kMixRate, keeping mono or
// stereo. Null, with the reason in `error`, when SDL refuses the format.
std::shared_ptr<const SoundClip> convertToMixRate(std::uint16_t format, int channels, int rate,
                                                  const std::uint8_t* data, std::size_t bytes,
                                                  std::string& error);

}  // namespace qe
