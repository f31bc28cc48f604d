// The reviewed data the builder reads beside the dictionary: the block list, the table of
// first senses, and the package word list of offensive English words the block list answers.
//
// Block list, one line per word ("#" starts a comment):
//   word drop                  the row leaves the list, with the inflected forms of the word
//   word keep                  read and found innocent (a word the package list flags)
//   word senses TEXT|TEXT...   the word stays; every sense holding one of the texts goes
//   *    senses TEXT|TEXT...   those senses go from every meaning (dictionary labels)
// First senses, one line per word: the word, blanks, then the line its meaning starts with
// ("old  a. 老的, 旧的, 古老的"); the dictionary's line of the same part of speech gives way.
// Spellings, one line per word spelt more than one way, the spellings blank-separated, the
// one test mode should ask first ("hooray hurrah hurray"); the British and American pairs
// (colour, color) come from the spelling lists and need no line.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wordlist {

enum class BlockAction { Drop, Keep, Senses };

struct BlockRule {
    BlockAction action = BlockAction::Keep;
    std::vector<std::string> senses;  // for Senses: the texts a dropped sense holds
};

struct BlockList {
    std::map<std::string, BlockRule> words;
    std::vector<std::string> everywhere;  // senses dropped from every meaning

    bool drops(const std::string& word) const;
    // The texts of the senses to drop from the meanings of `word`: its own and everywhere's.
    std::vector<std::string> sensesOf(const std::string& word) const;
};

using FirstSenses = std::map<std::string, std::string>;
using SpellingGroups = std::vector<std::vector<std::string>>;

// Parse the texts of the two files; false with a message naming the line on a malformed one.
bool parseBlockList(std::string_view text, BlockList& out, std::string& error);
bool parseFirstSenses(std::string_view text, FirstSenses& out, std::string& error);
bool parseSpellings(std::string_view text, SpellingGroups& out, std::string& error);

// The package list's words ({"words": ["...", ...]}) that a word list can hold: lower-cased,
// letters only, 3 to 7 letters. False when the file cannot be read or holds no word.
bool parsePackageWords(std::string_view json, std::set<std::string>& out);

// Read the files; false with a message on `err`.
bool readBlockList(const std::string& path, BlockList& out, std::FILE* err);
bool readFirstSenses(const std::string& path, FirstSenses& out, std::FILE* err);
bool readSpellings(const std::string& path, SpellingGroups& out, std::FILE* err);
bool readPackageWords(const std::string& path, std::set<std::string>& out, std::FILE* err);

// The whole text of a file; false when it cannot be read.
bool readText(const std::string& path, std::string& out);

}  // namespace wordlist
