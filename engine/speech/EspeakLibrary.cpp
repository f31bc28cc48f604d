/*
 * Fills one table of espeak-ng function pointers by looking up each function by name in a library
 * opened at run time. espeakLibrary() passes load() to loadedTable, which calls it when the named
 * file has no table yet. A failed load throws nothing: it comes back as text in the table's error,
 * which callers must check before using a pointer.
 */
#include "speech/EspeakLibrary.h"

#include <memory>

#include "base/SharedLibrary.h"

namespace qe {

namespace {

std::unique_ptr<EspeakLibrary> load(const std::string& fileName) {
    auto table = std::make_unique<EspeakLibrary>();
    SharedLibrary& library =
        SharedLibrary::open(fileName, "words are not spoken (Debian packages libespeak-ng1, espeak-ng-data)");
    // The chain stops at the first name that fails to bind, so the pointers after it stay null.
    const bool bound = library.bind(table->initializePath, "espeak_ng_InitializePath") &&
                       library.bind(table->initialize, "espeak_ng_Initialize") &&
                       library.bind(table->clearErrorContext, "espeak_ng_ClearErrorContext") &&
                       library.bind(table->terminate, "espeak_ng_Terminate") &&
                       library.bind(table->initializeOutput, "espeak_ng_InitializeOutput") &&
                       library.bind(table->statusCodeMessage, "espeak_ng_GetStatusCodeMessage") &&
                       library.bind(table->setSynthCallback, "espeak_SetSynthCallback") &&
                       library.bind(table->setVoiceByName, "espeak_ng_SetVoiceByName") &&
                       library.bind(table->textToPhonemes, "espeak_TextToPhonemes") &&
                       library.bind(table->sampleRate, "espeak_ng_GetSampleRate") &&
                       library.bind(table->synthesize, "espeak_ng_Synthesize") &&
                       library.bind(table->synchronize, "espeak_ng_Synchronize");
    if (!bound)
        table->error = library.error();
    return table;
}

}  // namespace

const EspeakLibrary& espeakLibrary(const std::string& fileName) {
    return loadedTable<EspeakLibrary>(fileName, load);
}

}  // namespace qe
