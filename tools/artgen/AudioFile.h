// Writing synthesized sound: 16-bit PCM WAV and Ogg Vorbis, mono.
#pragma once

#include <string>
#include <vector>

namespace artgen {

// Gated loudness in dBFS: the mean power of the 10 ms blocks within 40 dB of the loudest
// block, so silence before and after a short sound does not lower its figure.
double gatedLoudnessDb(const std::vector<float>& samples, int rate);
// Scales the sound to the given gated loudness, then lowers it further if its peak would
// pass peakDb.
void normalise(std::vector<float>& samples, int rate, double loudnessDb, double peakDb);

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate);
// Ogg Vorbis at the given quality (-0.1 to 1). The stream's serial number is fixed, so
// equal sound gives byte-identical files.
bool writeOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality);

}  // namespace artgen
