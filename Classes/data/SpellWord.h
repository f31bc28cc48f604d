// One word of the word list in memory: the word, its answer list and its Chinese meaning.
//
// A plain record made with `new` by whoever reads it from the database and owned by the code
// that receives it. The text buffers have fixed capacities; the shipped list is built so that
// every entry fits (words of at most 7 letters, answer lists of at most 127 characters,
// meanings of at most 511 bytes). Longer input is cut, never overflowed: a word or answer
// list at a byte boundary, a meaning on a UTF-8 character boundary.
#pragma once

#include <string>
#include <vector>

class SpellWord {
public:
    static constexpr int kWordCapacity = 8;
    static constexpr int kAnswerCapacity = 128;
    static constexpr int kCndescCapacity = 512;

    // The empty record: ids and lengths 0, not used, all buffers zero, no answers.
    SpellWord();

    // Copies the answer-list text ("eat;tea;ate;") and appends its words to `answers`.
    // A null text changes nothing.
    void setAnswerList(const char* text);
    // Appends every non-empty piece of `text` between separator characters to `answers`.
    void split(const char* text, const char* separators);
    // True when `text` equals one of `answers` byte for byte.
    bool isRightAnswer(const char* text) const;
    // Copies the meaning and turns every carriage return and line feed into a blank.
    void setCndesc(const char* text);
    // Replaces each CR and LF of `text` by a blank in place, one log line per byte replaced.
    static void trimCRLF(char* text);
    // Copies `text` into `word`, cut to 7 bytes.
    void setWord(const char* text);

    int wid;
    char word[kWordCapacity];
    bool used;
    char answerList[kAnswerCapacity];
    std::vector<std::string> answers;
    int len;
    char cndesc[kCndescCapacity];
};
