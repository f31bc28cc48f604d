// A tone written as a mono 16-bit PCM WAV file, so that audio tests and benchmarks have a
// real file for the mixer to decode without shipping one.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qe {

// Writes `seconds` of a sine of `amplitude` (in 16-bit sample units) at `rate` samples a
// second to `path`; sample i is amplitude * sin(i * step). Overwrites; the parent folder
// must exist.
void writeToneWav(const std::filesystem::path& path, std::uint32_t rate, double seconds, double amplitude,
                  double step);

}  // namespace qe
