#include "Synth.h"

#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Adds a tone of summed partials with an attack and an exponential decay, starting at
// `start` seconds. When `wrap` is set, samples beyond the end continue from the start.
struct Tone {
    double hz = 440;
    double start = 0;
    double length = 0.5;  // seconds the tone is rendered
    double attack = 0.005;
    double decay = 0.2;     // time constant of the exponential decay
    double release = 0.02;  // fade at the end of `length`
    double gain = 1;
    double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    double glideTo = 0;                      // when set, the pitch slides to this frequency over `length`
    std::vector<double> partials{1.0};       // amplitude of harmonic k + 1
    double detune = 0;                       // a second voice this many cents above, for width
};

void addTone(std::vector<float>& buf, const Tone& t, bool wrap = false) {
    const size_t n = static_cast<size_t>(t.length * kRate);
    const size_t first = static_cast<size_t>(t.start * kRate);
    double phase = 0, phase2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double time = static_cast<double>(i) / kRate;
        double env = time < t.attack ? time / t.attack : std::exp(-(time - t.attack) / t.decay);
        const double toEnd = t.length - time;
        if (toEnd < t.release)
            env *= toEnd / t.release;
        double hz = t.hz;
        if (t.glideTo > 0)
            hz = t.hz * std::pow(t.glideTo / t.hz, time / t.length);
        if (t.vibratoDepth > 0)
            hz *= std::pow(2.0, t.vibratoDepth / 12 * std::sin(2 * M_PI * t.vibratoHz * time));
        phase += 2 * M_PI * hz / kRate;
        phase2 += 2 * M_PI * hz * std::pow(2.0, t.detune / 1200) / kRate;
        double v = 0;
        for (size_t k = 0; k < t.partials.size(); ++k) {
            v += t.partials[k] * std::sin(phase * static_cast<double>(k + 1));
            if (t.detune != 0)
                v += t.partials[k] * std::sin(phase2 * static_cast<double>(k + 1));
        }
        if (t.detune != 0)
            v *= 0.5;
        size_t at = first + i;
        if (at >= buf.size()) {
            if (!wrap)
                break;
            at %= buf.size();
        }
        buf[at] += static_cast<float>(v * env * t.gain);
    }
}

// A short burst of filtered noise (the attack of a tap).
void addClick(std::vector<float>& buf, double start, double length, double gain, double smooth) {
    uint32_t seed = 0x9e3779b9u;
    double y = 0;
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < n && first + i < buf.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = (static_cast<double>(seed >> 8) / 8388608.0) - 1.0;
        y += (white - y) * smooth;
        const double env = std::exp(-static_cast<double>(i) / (length * kRate / 4));
        buf[first + i] += static_cast<float>(y * env * gain);
    }
}

// One-pole low-pass, in place; `wrap` runs it twice round a loop so its state at the
// start equals its state at the end.
void lowPass(std::vector<float>& buf, double cutoffHz, bool wrap = false) {
    const double a = 1 - std::exp(-2 * M_PI * cutoffHz / kRate);
    double y = 0;
    if (wrap)
        for (float s : buf)
            y += (s - y) * a;
    for (float& s : buf) {
        y += (s - y) * a;
        s = static_cast<float>(y);
    }
}

}  // namespace

std::vector<float> soundTap() {
    auto b = silence(0.09);
    Tone body;
    body.hz = 880;
    body.glideTo = 700;
    body.length = 0.09;
    body.attack = 0.001;
    body.decay = 0.022;
    body.partials = {1.0, 0.0, 0.25};
    addTone(b, body);
    addClick(b, 0, 0.006, 0.5, 0.5);
    return b;
}

std::vector<float> soundTick() {
    // A short, low wooden knock: heard under the game, never over it.
    auto b = silence(0.06);
    Tone body;
    body.hz = 620;
    body.glideTo = 560;
    body.length = 0.06;
    body.attack = 0.001;
    body.decay = 0.014;
    body.partials = {1.0, 0.0, 0.12};
    addTone(b, body);
    addClick(b, 0, 0.003, 0.25, 0.7);
    return b;
}

std::vector<float> soundRight() {
    auto b = silence(0.9);
    const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.hz = midiHz(notes[i]);
        t.start = 0.07 * i;
        t.length = 0.9 - t.start;
        t.attack = 0.004;
        t.decay = i == 3 ? 0.28 : 0.16;
        t.partials = {1.0, 0.35, 0.12, 0.05};
        t.gain = i == 3 ? 1.0 : 0.8;
        addTone(b, t);
    }
    return b;
}

std::vector<float> soundWrong() {
    auto b = silence(0.4);
    const double notes[] = {57, 54};  // A3, F#3: a falling "uh-oh"
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.hz = midiHz(notes[i]);
        t.start = 0.15 * i;
        t.length = i == 0 ? 0.15 : 0.25;
        t.attack = 0.006;
        t.decay = i == 0 ? 0.4 : 0.16;
        t.release = 0.03;
        t.partials = {1.0, 0.0, 0.33, 0.0, 0.16, 0.0, 0.08};
        t.vibratoHz = 7;
        t.vibratoDepth = 0.15;
        addTone(b, t);
    }
    lowPass(b, 1800);
    return b;
}

std::vector<float> soundTimeUp() {
    auto b = silence(1.4);
    const double notes[] = {67, 64, 60};  // G4 E4 C4
    for (int i = 0; i < 3; ++i) {
        Tone t;
        t.hz = midiHz(notes[i]);
        t.start = 0.24 * i;
        t.length = i == 2 ? 1.4 - t.start : 0.24;
        t.attack = 0.008;
        t.decay = i == 2 ? 0.45 : 0.5;
        t.release = i == 2 ? 0.2 : 0.03;
        t.partials = {1.0, 0.0, 0.11, 0.0, 0.04};
        if (i == 2) {
            t.vibratoHz = 5;
            t.vibratoDepth = 0.25;
        }
        addTone(b, t);
    }
    return b;
}

std::vector<float> soundTilesShow() {
    auto b = silence(0.14);
    Tone t;
    t.hz = 420;
    t.glideTo = 1000;
    t.length = 0.14;
    t.attack = 0.003;
    t.decay = 0.035;
    t.partials = {1.0, 0.15};
    addTone(b, t);
    return b;
}

std::vector<float> soundScore() {
    auto b = silence(1.2);
    const double notes[] = {84, 86, 88, 91, 93, 96};  // C6 D6 E6 G6 A6 C7
    for (int i = 0; i < 6; ++i) {
        Tone t;
        t.hz = midiHz(notes[i]);
        t.start = 0.06 * i;
        t.length = 1.2 - t.start;
        t.attack = 0.002;
        t.decay = 0.22;
        t.partials = {1.0, 0.0, 0.2, 0.0, 0.06};
        t.gain = 0.6 + 0.08 * i;
        addTone(b, t);
    }
    return b;
}

std::vector<float> musicLoop() {
    // 8 bars of 4/4 at 80 beats a minute: 24 s, a whole number of samples per beat.
    const double beat = 0.75;
    const int beats = 32;
    std::vector<float> b(static_cast<size_t>(beats * beat * kRate), 0.0f);

    // Two bars per chord: Cmaj7, Am7, Fmaj7, G6.
    const int chords[4][4] = {{48, 52, 55, 59}, {45, 48, 52, 55}, {41, 45, 48, 52}, {43, 47, 50, 52}};
    for (int c = 0; c < 4; ++c) {
        const double start = c * 8 * beat;
        for (int v = 0; v < 4; ++v) {
            Tone pad;
            pad.hz = midiHz(chords[c][v] + 12);
            pad.start = start;
            pad.length = 8 * beat + 1.6;  // overlaps the next chord; the last one wraps
            pad.attack = 1.2;
            pad.decay = 9;
            pad.release = 1.6;
            pad.partials = {1.0, 0.18, 0.05};
            pad.detune = 6;
            pad.gain = 0.11;
            addTone(b, pad, true);
        }
        for (int k = 0; k < 4; ++k) {  // soft bass on beats 1 and 3 of both bars
            Tone bass;
            bass.hz = midiHz(chords[c][0] - 12);
            bass.start = start + k * 2 * beat;
            bass.length = 1.8;
            bass.attack = 0.02;
            bass.decay = 0.6;
            bass.release = 0.3;
            bass.partials = {1.0, 0.3};
            bass.gain = 0.22;
            addTone(b, bass, true);
        }
    }

    // A gentle mallet line over the chords: (beat, midi note), pentatonic in C.
    const double melody[][2] = {
        {0, 76},    {1.5, 79}, {2, 81},  {3, 79},    {4, 76},  {5.5, 74},  {6, 72},  {8, 72},    {9.5, 76},
        {10, 79},   {11, 76},  {12, 74}, {14, 72},   {16, 69}, {17.5, 72}, {18, 76}, {19, 77},   {20, 76},
        {21.5, 72}, {22, 69},  {24, 71}, {25.5, 74}, {26, 79}, {27, 76},   {28, 74}, {29.5, 71}, {30, 74},
    };
    for (const auto& m : melody) {
        Tone t;
        t.hz = midiHz(m[1]);
        t.start = m[0] * beat;
        t.length = 2.4;
        t.attack = 0.004;
        t.decay = 0.42;
        t.release = 0.4;
        t.partials = {1.0, 0.0, 0.0, 0.12};
        t.gain = 0.2;
        addTone(b, t, true);
    }

    // Two echoes, taken round the loop so they wrap like everything else.
    const std::vector<float> dry = b;
    const size_t n = b.size();
    const size_t d1 = static_cast<size_t>(beat * 1.5 * kRate), d2 = static_cast<size_t>(beat * 3 * kRate);
    for (size_t i = 0; i < n; ++i)
        b[i] += 0.28f * dry[(i + n - d1) % n] + 0.12f * dry[(i + n - d2) % n];
    lowPass(b, 5000, true);
    return b;
}

}  // namespace artgen
