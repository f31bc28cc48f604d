// The libvorbisfile functions the Ogg Vorbis reader calls, taken from the library at the
// first Ogg sound decoded: a launch that plays nothing never loads it, nor libvorbis and
// libogg, which it brings. Declared from the library's own header, so every call is still
// checked against it.
#pragma once

#include <vorbis/vorbisfile.h>

#include "base/SharedLibrary.h"

namespace qe {

struct VorbisLibrary : LibraryTable {
    decltype(&ov_open_callbacks) openCallbacks = nullptr;
    decltype(&ov_clear) clear = nullptr;
    decltype(&ov_info) info = nullptr;
    decltype(&ov_read) read = nullptr;
    decltype(&ov_pcm_total) pcmTotal = nullptr;
    decltype(&ov_raw_seek) rawSeek = nullptr;
};

// The functions of the system's libvorbisfile, opened at the first call, on any thread;
// error says why when the library or one of its functions is missing (logged once).
const VorbisLibrary& vorbisLibrary();

}  // namespace qe
