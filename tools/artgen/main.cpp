// artgen: draws every picture, synthesizes every sound and installs the fonts of the game
// into an asset tree, and writes the alias table that maps the names the game uses to
// the files made here.
//
//   artgen --out DIR --heading FONT --rounded FONT --numbers FONT --cjk FONT [--ipa FONT]
//          [--contact-sheet PNG]
//
// The heading font (derived at build time) is copied into the tree; the others are the
// system's font files, which the alias table names where they are, so an installed game
// shares them with the font packages instead of holding copies.
//
// The output depends only on the inputs: the same fonts give byte-identical files.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ArtBook.h"
#include "AudioFile.h"
#include "Canvas.h"
#include "ContactSheet.h"
#include "Synth.h"
#include "TextPainter.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Options {
    std::string out, heading, rounded, numbers, cjk, ipa, contactSheet;
};

bool parse(int argc, char** argv, Options& o) {
    std::map<std::string, std::string*> flags = {{"--out", &o.out},
                                                 {"--heading", &o.heading},
                                                 {"--rounded", &o.rounded},
                                                 {"--numbers", &o.numbers},
                                                 {"--cjk", &o.cjk},
                                                 {"--ipa", &o.ipa},
                                                 {"--contact-sheet", &o.contactSheet}};
    for (int i = 1; i < argc; ++i) {
        auto f = flags.find(argv[i]);
        if (f == flags.end() || i + 1 >= argc) {
            std::fprintf(stderr, "artgen: unknown or incomplete argument %s\n", argv[i]);
            return false;
        }
        *f->second = argv[++i];
    }
    if (o.out.empty() || o.heading.empty() || o.rounded.empty() || o.numbers.empty() || o.cjk.empty()) {
        std::fprintf(stderr,
                     "usage: artgen --out DIR --heading FONT --rounded FONT --numbers FONT "
                     "--cjk FONT [--ipa FONT] [--contact-sheet PNG]\n");
        return false;
    }
    return true;
}

// Writes `content` to `path` only when it differs, so unchanged files keep their times.
bool writeText(const std::string& path, const std::string& content) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    {
        std::ifstream in(path, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && old == content)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// A font the tree holds goes into fonts/ under its own file name; the game's names reach
// it through the alias table.
bool installFont(const std::string& from, const std::string& outDir, std::string& relative) {
    relative = "fonts/" + fs::path(from).filename().string();
    std::error_code ec;
    fs::create_directories(outDir + "/fonts", ec);
    fs::copy_file(from, outDir + "/" + relative, fs::copy_options::overwrite_existing, ec);
    if (ec)
        std::fprintf(stderr, "artgen: cannot copy font %s: %s\n", from.c_str(), ec.message().c_str());
    return !ec;
}

// A system font is named where it is; the copy an older tree held is removed.
bool useSystemFont(const std::string& from, const std::string& outDir, std::string& target) {
    target = fs::absolute(from).lexically_normal().string();
    std::error_code ec;
    fs::remove(outDir + "/fonts/" + fs::path(from).filename().string(), ec);
    if (!fs::is_regular_file(target, ec)) {
        std::fprintf(stderr, "artgen: no font file %s\n", target.c_str());
        return false;
    }
    return true;
}

struct Sound {
    std::string gameName;  // the path the game asks for
    std::string file;      // the file written
    std::vector<float> (*make)();
    double loudnessDb;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o))
        return 2;
    const auto started = std::chrono::steady_clock::now();
    TextPainter text(o.heading, o.rounded, o.numbers, o.cjk);
    const std::vector<Picture> pictures = allPictures(text);

    if (!o.contactSheet.empty()) {
        std::vector<SheetEntry> entries;
        for (const Picture& p : pictures) {
            entries.push_back({p.path, p.path});
            if (p.path != "c/effect/flash.png")
                continue;
            for (const SheetFrame& f : flashFrames())
                entries.push_back({"c/effect/flash.plist: " + f.name, p.path, f.x, f.y, f.w, f.h});
        }
        return writeContactSheet(o.out, entries, text, o.contactSheet) ? 0 : 1;
    }

    bool ok = true;
    for (const Picture& p : pictures) {
        Canvas c(p.width, p.height);
        p.draw(c);
        ok = c.savePng(o.out + "/" + p.path) && ok;
    }
    ok = writeText(o.out + "/c/effect/flash.plist", flashSheetXml("c/effect/flash.png")) && ok;
    {
        // The scalable icon of the icon theme, from the same drawing as the bitmaps.
        Canvas svg(o.out + "/icons/hicolor/scalable/apps/org.quorble.Quorble.svg", 256, 256);
        drawAppIcon(svg, text);
        ok = svg.finishSvg() && ok;
    }

    // Effects sit at one loudness; the music lies well under them.
    const std::vector<Sound> sounds = {
        {"c/music/spl_key_1.wav", "c/music/spl_key_1.wav", soundTap, -17},
        {"c/music/spl_right_2.mp3", "c/music/spl_right_2.ogg", soundRight, -17},
        {"c/music/spl_error_1.wav", "c/music/spl_error_1.wav", soundWrong, -17},
        {"c/music/spl_timeout_3.wav", "c/music/spl_timeout_3.wav", soundTimeUp, -17},
        {"c/music/spl_tick.wav", "c/music/spl_tick.wav", soundTick, -17},
        {"c/music/spl_show_btn_2.m4a", "c/music/spl_show_btn_2.ogg", soundTilesShow, -17},
        {"c/music/spl_show_score.caf", "c/music/spl_show_score.ogg", soundScore, -17},
        {"c/music/spl_bg.mp3", "c/music/spl_bg.ogg", musicLoop, -23},
    };
    std::string aliases = "# Names the game uses -> files of this tree. Written by artgen; do not edit.\n";
    for (const Sound& s : sounds) {
        std::vector<float> samples = s.make();
        normalise(samples, kRate, s.loudnessDb, -1.0);
        float peak = 0;
        for (float v : samples)
            peak = std::max(peak, std::fabs(v));
        std::printf("  %-28s %5.2f s  loudness %6.1f dBFS  peak %5.1f dBFS\n", s.file.c_str(),
                    static_cast<double>(samples.size()) / kRate, gatedLoudnessDb(samples, kRate),
                    20 * std::log10(std::max(peak, 1e-6f)));
        const std::string path = o.out + "/" + s.file;
        const bool ogg = s.file.ends_with(".ogg");
        ok = (ogg ? writeOgg(path, samples, kRate, 0.5f) : writeWav(path, samples, kRate)) && ok;
        if (s.gameName != s.file)
            aliases += s.gameName + "\t" + s.file + "\n";
    }

    struct FontRole {
        std::vector<std::string> names;
        const std::string* file;
        bool copied;
    };
    const FontRole fonts[] = {
        {{"fonts/Copperplate.ttf"}, &o.heading, true},         // tile letters, headings, prompts
        {{"fonts/Nobel-Bold.ttf"}, &o.rounded, false},         // the running score
        {{"fonts/Piximisa.ttf"}, &o.numbers, false},           // big numbers: results, best scores, "+1"
        {{"Arial", "fonts/fallback-cjk.ttf"}, &o.cjk, false},  // Chinese meanings; CJK fallback
        {{"fonts/DejaVuSans.ttf"}, &o.ipa, false},             // the IPA letters of transcriptions
    };
    int fontCount = 0;
    for (const FontRole& f : fonts) {
        if (f.file->empty())
            continue;
        std::string target;
        ok = (f.copied ? installFont(*f.file, o.out, target) : useSystemFont(*f.file, o.out, target)) && ok;
        for (const std::string& n : f.names)
            aliases += n + "\t" + target + "\n";
        ++fontCount;
    }
    ok = writeText(o.out + "/asset-aliases.txt", aliases) && ok;

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("artgen: %zu pictures, 1 sheet, %zu sounds, %d fonts in %.2f s\n", pictures.size(),
                sounds.size(), fontCount, secs);
    return ok ? 0 : 1;
}
