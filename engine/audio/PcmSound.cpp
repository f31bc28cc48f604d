/*
 * Measures a block of mono samples and turns it into a WAV file image. encodeWav() builds the
 * whole image in memory from small little-endian writers, and writeWavFile() puts those bytes on
 * disk in one write.
 */
#include "audio/PcmSound.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "base/Log.h"

namespace qe {

namespace {

// Low byte first, as WAV requires whatever the machine's own byte order: 0x1234 is stored as 34
// 12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

double PcmSound::durationSeconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

// Widening to int before taking the absolute value matters for -32768, whose magnitude 32768 does
// not fit in 16 bits.
int PcmSound::peak() const {
    int largest = 0;
    for (std::int16_t sample : samples)
        largest = std::max(largest, std::abs(static_cast<int>(sample)));
    return largest;
}

double PcmSound::rms() const {
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (std::int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

std::vector<std::uint8_t> encodeWav(const PcmSound& sound) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(std::max(sound.sampleRate, 0));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 samples
    // give 200 data bytes and a size of 236.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second, then bytes per frame: one channel of two bytes.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::int16_t sample : sound.samples)
        put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

bool writeWavFile(const PcmSound& sound, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = encodeWav(sound);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!file) {
        log("audio: cannot write %s", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace qe
