// quorble-say: the game's speech for a few words, written to WAV files, with each sound's
// duration and levels, for listening to the voice and checking its output by ear.
//
//   quorble-say [--out DIR] WORD...
//
// Writes DIR/WORD.wav (DIR defaults to the current directory) for each word, synthesized as
// the result pages do it (American English, mono 16-bit), and prints one line per word:
// word, seconds, peak and RMS level, transcription. Exit status 1 when a word gives no sound,
// 2 for bad arguments.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/PcmSound.h"
#include "speech/SpeechSynthesizer.h"

namespace {

constexpr const char* kUsage = "usage: quorble-say [--out DIR] WORD...\n";

// A word names its own file, so it may hold letters, apostrophes and hyphens only.
bool isPlainWord(const std::string& word) {
    if (word.empty() || word.size() > 32)
        return false;
    for (const char c : word) {
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '\'' && c != '-')
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = ".";
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (arg == "--out") {
            if (++i >= argc) {
                std::fprintf(stderr, "--out needs a directory\n%s", kUsage);
                return 2;
            }
            out = argv[i];
        } else if (!isPlainWord(arg)) {
            std::fprintf(stderr, "\"%s\" is not a word of letters (a file is named after it)\n", arg.c_str());
            return 2;
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    qe::SpeechSynthesizer synthesizer;
    int rc = 0;
    for (const std::string& word : words) {
        const qe::Speech speech = synthesizer.synthesizeNow(word, qe::SpeechWant::Both);
        if (!speech.ok() || !speech.sound || speech.sound->empty()) {
            std::fprintf(stderr, "%s: no sound (%s)\n", word.c_str(),
                         speech.error.empty() ? "empty" : speech.error.c_str());
            rc = 1;
            continue;
        }
        const std::filesystem::path file = out / (word + ".wav");
        if (!qe::writeWavFile(*speech.sound, file)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            rc = 1;
            continue;
        }
        const qe::PcmSound& sound = *speech.sound;
        // Levels in dB below full scale.
        const double peakDb = 20 * std::log10(std::max(1, sound.peak()) / 32768.0);
        const double rmsDb = 20 * std::log10(std::max(1.0, sound.rms()) / 32768.0);
        std::printf("%-10s %.3f s  peak %.1f dBFS  rms %.1f dBFS  /%s/  %s\n", word.c_str(),
                    sound.durationSeconds(), peakDb, rmsDb, speech.ipa.c_str(), file.c_str());
    }
    synthesizer.shutdown();
    return rc;
}
