// The espeak-ng functions the speech synthesizer calls, taken from the library at the first
// synthesis: a launch that says nothing never loads it. Declared from the library's own
// headers, so every call is still checked against them.
#pragma once

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <string>

#include "base/SharedLibrary.h"

namespace qe {

struct EspeakLibrary : LibraryTable {
    decltype(&espeak_ng_InitializePath) initializePath = nullptr;
    decltype(&espeak_ng_Initialize) initialize = nullptr;
    decltype(&espeak_ng_ClearErrorContext) clearErrorContext = nullptr;
    decltype(&espeak_ng_Terminate) terminate = nullptr;
    decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
    decltype(&espeak_ng_GetStatusCodeMessage) statusCodeMessage = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ng_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_TextToPhonemes) textToPhonemes = nullptr;
    decltype(&espeak_ng_GetSampleRate) sampleRate = nullptr;
    decltype(&espeak_ng_Synthesize) synthesize = nullptr;
    decltype(&espeak_ng_Synchronize) synchronize = nullptr;
};

// The functions of library `fileName`, opened at the first call for that name, on any
// thread; later calls return the same table. A library that cannot be loaded or lacks a
// function gives a table with `error` set, and one log line on that first call.
const EspeakLibrary& espeakLibrary(const std::string& fileName);

}  // namespace qe
