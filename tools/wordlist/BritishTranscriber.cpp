/*
 * Wraps the espeak-ng library, whose state belongs to the whole process: the constructor starts it
 * and selects the voice, transcribe uses that voice, and the destructor shuts it down. Two objects
 * must therefore not overlap in time.
 */
#include "BritishTranscriber.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace wordlist {

namespace {

std::string statusMessage(espeak_ng_STATUS status) {
    char buffer[256] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

BritishTranscriber::BritishTranscriber() {
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    // Each step runs only if the one before succeeded, so status holds the first failure. A
    // non-empty error_ is what makes ready() false.
    if (status == ENS_OK)
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK)
        status = espeak_ng_SetVoiceByName("en");
    if (status != ENS_OK)
        error_ = "the speech library has no British voice (" + statusMessage(status) + ")";
}

BritishTranscriber::~BritishTranscriber() {
    espeak_ng_Terminate();
}

std::string BritishTranscriber::transcribe(const std::string& word) const {
    if (!ready())
        return {};
    std::string ipa;
    const void* rest = word.c_str();
    // One call converts one clause and advances rest, which becomes null at the end of the text.
    while (rest) {
        const char* part = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (!part)
            break;
        ipa += part;
    }
    // Leading spaces are cut; a result of nothing but spaces becomes empty.
    const size_t first = ipa.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : ipa.substr(first);
}

}  // namespace wordlist
