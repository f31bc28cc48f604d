/*
 * Measures and scales mono float samples and writes them to disk as WAV or Ogg Vorbis. `normalise`
 * builds on `gatedLoudnessDb` and changes the samples in place, so it must run before a writer for
 * the file to carry the new level. Both writers open their output through `openOut` and report
 * failure by returning false. The WAV path turns each sample into an integer behind a fixed
 * header, while the Ogg path feeds floats to libvorbis in chunks and passes its packets through an
 * ogg stream into pages.
 */
#include "AudioFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace artgen {

namespace {

bool openOut(const std::string& path, std::ofstream& out) {
    // The error code overload keeps a folder failure from throwing; the open alone decides the
    // result, so a path without a folder part still works.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out)
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// Low byte first, as RIFF requires, whatever the byte order of the host: 0x1234 is written as 34
// 12.
void put16(std::ofstream& o, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    o.write(b, 2);
}

void put32(std::ofstream& o, uint32_t v) {
    put16(o, static_cast<uint16_t>(v & 0xffff));
    put16(o, static_cast<uint16_t>(v >> 16));
}

}  // namespace

double gatedLoudnessDb(const std::vector<float>& samples, int rate) {
    // 441 samples at 44100 Hz. The rate must be at least 100, so that a block holds a sample and
    // the loop advances.
    const size_t block = static_cast<size_t>(rate / 100);
    std::vector<double> powers;
    // A last partial block is left out, so a sound shorter than one block yields no powers at all.
    for (size_t i = 0; i + block <= samples.size(); i += block) {
        double p = 0;
        for (size_t k = i; k < i + block; ++k)
            p += double(samples[k]) * samples[k];
        powers.push_back(p / block);
    }
    if (powers.empty())
        return -120;
    const double loudest = *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0)
        return -120;
    double sum = 0;
    int n = 0;
    for (double p : powers) {
        // A power ratio of 1e-4 is -40 dB. The loudest block passes its own test, so n is at least
        // 1 below.
        if (p >= loudest * 1e-4) {
            sum += p;
            ++n;
        }
    }
    return 10 * std::log10(sum / n);
}

void normalise(std::vector<float>& samples, int rate, double loudnessDb, double peakDb) {
    const double now = gatedLoudnessDb(samples, rate);
    // Catches the -120 that stands for silence, which no finite gain could bring to the target.
    if (now <= -119)
        return;
    // Divided by 20 because the gain applies to amplitude, not power: going from -26 to -20 dB
    // gives a factor of about 2.
    double gain = std::pow(10.0, (loudnessDb - now) / 20);
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    const double maxPeak = std::pow(10.0, peakDb / 20);
    // With a peak of 0.8, a gain of 2 and peakDb of -1, the limit is 0.891 and the gain drops to
    // 1.114.
    if (peak * gain > maxPeak)
        gain = maxPeak / peak;
    for (float& s : samples)
        s = static_cast<float>(s * gain);
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::ofstream o;
    if (!openOut(path, o))
        return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 8 bytes of tags, 4 + 16 of format chunk and 8
    // of data chunk header make 36.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, static_cast<uint32_t>(rate));
    put32(o, static_cast<uint32_t>(rate * 2));
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    for (float s : samples) {
        // The clamp keeps the product within -32767 to 32767, so an overdriven sample flattens
        // instead of wrapping round to the opposite sign.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(o);
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality) {
    std::ofstream o;
    if (!openOut(path, o))
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        std::fprintf(stderr, "artgen: vorbis encoder refused %d Hz\n", rate);
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", std::filesystem::path(path).stem().c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51524231);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto writePage = [&o](const ogg_page& p) {
        o.write(reinterpret_cast<const char*>(p.header), p.header_len);
        o.write(reinterpret_cast<const char*>(p.body), p.body_len);
    };
    // Flushing forces the headers out even though their page is not full, because Vorbis audio
    // must begin on a fresh page.
    while (ogg_stream_flush(&os, &page) != 0)
        writePage(page);

    const size_t chunk = 4096;
    size_t pos = 0;
    // `ended` means the encoder was told that the input is over, `eos` that the last page has been
    // written.
    bool eos = false, ended = false;
    while (!eos) {
        const size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            if (ended)
                break;
            // Writing zero samples marks the end of input; the loop below then drains what the
            // encoder still holds. 10000 samples go in as 4096, 4096, 1808 and then this 0.
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<long>(pos), samples.begin() + static_cast<long>(pos + n),
                      buf[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here because the bitrate manager hands them out below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    // Torn down in reverse order of setup, with `vi` last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(o);
}

}  // namespace artgen
