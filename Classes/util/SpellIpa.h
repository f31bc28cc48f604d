// The speech library's IPA written the way dictionaries write it.
#pragma once

#include <string>
#include <string_view>

// The speech library's `ipa` as learners' dictionaries write it: each stress mark moved from
// before the stressed vowel, where the library puts it ("tˈiː", "ɐbˈeɪst"), to the start of
// that syllable ("ˈtiː", "ɐˈbeɪst"), in front of the consonants before the vowel that an
// English syllable can begin with ("ɪkˈstɹiːm", "amˈniːziə"), all of them at the start of a
// word; the library's reduced vowel ᵻ written ɪ, and its American flap ɾ written t
// ("ˈkaɪtɪd"). UTF-8 in and out; other text is kept.
std::string spellDictionaryIpa(std::string_view ipa);
