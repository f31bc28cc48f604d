// A sound held in memory: mono 16-bit samples at a sample rate. Made by code (speech,
// tones) rather than read from a file, and shared between the maker and the back end that
// plays it, so it is immutable once made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qe {

struct PcmSound {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    // Seconds of sound; 0 when the rate is not positive.
    double durationSeconds() const;
    // Largest absolute sample, 0 to 32768.
    int peak() const;
    // Root mean square of the samples in sample units; 0 when empty.
    double rms() const;
    // True when there is nothing to play: no samples or no rate.
    bool empty() const { return samples.empty() || sampleRate <= 0; }
};

// The sound as the bytes of a RIFF WAV file (mono, 16-bit PCM).
std::vector<std::uint8_t> encodeWav(const PcmSound& sound);
// Writes encodeWav(sound) to `path`, replacing it. False, with a log line, when it cannot.
bool writeWavFile(const PcmSound& sound, const std::filesystem::path& path);

}  // namespace qe
