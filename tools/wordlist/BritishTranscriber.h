// The speech library's British English transcription of a word, against which the builder
// checks the dictionary's.
#pragma once

#include <string>

namespace wordlist {

class BritishTranscriber {
public:
    // Starts the library on the system's voice data with the British voice; ready() tells
    // whether that worked (the message of why not is kept in error()).
    BritishTranscriber();
    ~BritishTranscriber();
    BritishTranscriber(const BritishTranscriber&) = delete;
    BritishTranscriber& operator=(const BritishTranscriber&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The IPA of `word` with the library's stress marks ("tˈiː"); empty when not ready.
    std::string transcribe(const std::string& word) const;

private:
    std::string error_;
};

}  // namespace wordlist
