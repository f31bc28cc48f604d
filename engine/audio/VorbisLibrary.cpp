/*
 * Fills a table of function pointers by looking up each name in the shared library; loadedTable()
 * runs the loader, and a failed lookup leaves its reason in the table's error.
 */
#include "audio/VorbisLibrary.h"

#include <memory>
#include <string>

namespace qe {

namespace {

std::unique_ptr<VorbisLibrary> load(const std::string& fileName) {
    auto table = std::make_unique<VorbisLibrary>();
    SharedLibrary& library = SharedLibrary::open(fileName, "Ogg Vorbis sounds and music are silent");
    // The chain stops at the first name that fails, so later pointers stay null.
    const bool bound =
        library.bind(table->openCallbacks, "ov_open_callbacks") && library.bind(table->clear, "ov_clear") &&
        library.bind(table->info, "ov_info") && library.bind(table->read, "ov_read") &&
        library.bind(table->pcmTotal, "ov_pcm_total") && library.bind(table->rawSeek, "ov_raw_seek");
    if (!bound)
        table->error = library.error();
    return table;
}

}  // namespace

const VorbisLibrary& vorbisLibrary() {
    return loadedTable<VorbisLibrary>("libvorbisfile.so.3", load);
}

}  // namespace qe
