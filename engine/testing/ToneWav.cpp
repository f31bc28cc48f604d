/*
 * Writes the 44-byte RIFF header field by field and then the sine, one 16-bit sample at a time, so
 * the data size has to be worked out before the first byte goes out.
 */
#include "testing/ToneWav.h"

#include <cmath>
#include <fstream>

namespace qe {

void writeToneWav(const std::filesystem::path& path, std::uint32_t rate, double seconds, double amplitude,
                  double step) {
    // The fraction is cut off: 8000 samples a second for 0.0001 s gives 0.8, hence no samples and
    // a bare header.
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // The format is little-endian, as is every machine the tests run on.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 = 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The cast does not clamp, so amplitude must stay within 32767.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(amplitude * std::sin(i * step))));
}

}  // namespace qe
