// UTF-8 decoding and encoding, and the character classes text layout breaks lines by.
// Malformed bytes decode to U+FFFD one byte at a time, so a damaged string still lays out
// and never reads past its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qe::utf8 {

struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0;  // first byte in the source string
    std::size_t length = 0;  // bytes
};

// Every code point of `text` in order.
std::vector<CodePoint> decode(std::string_view text);
// Appends the UTF-8 form of `cp` to `out`.
void append(std::string& out, char32_t cp);
// Whether a line may break between any two of these characters (Chinese, Japanese, Korean
// scripts and their full-width forms).
bool isCjk(char32_t cp);
// Characters that must not begin a line (closing punctuation, in both widths).
bool isNoBreakBefore(char32_t cp);
// Characters that must not end a line (opening brackets and quotes).
bool isNoBreakAfter(char32_t cp);
// Space-like characters at which Latin text wraps.
bool isSpace(char32_t cp);

}  // namespace qe::utf8
