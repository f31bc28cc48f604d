// Where the classic page's words come from.
//
// A word is a random playable word of the game's length below the play log's grade ceiling
// (WordDB::getRandomWord), never one already played in this game while the pool has another.
// Once the whole pool has been played, words come again with a log line: drawing on would
// never end.
#pragma once

#include <memory>
#include <set>
#include <string>

class SpellWord;
class WordDB;

class SpellClassicWords {
public:
    // Draws words of `letterCount` letters from `store` (not owned; must outlive this object).
    SpellClassicWords(WordDB& store, int letterCount) : store_(store), letterCount_(letterCount) {}

    // The next word, owned by the caller: never one of `played` while the pool has another;
    // null when the store gives none.
    std::unique_ptr<SpellWord> draw(const std::set<std::string>& played);

private:
    WordDB& store_;
    const int letterCount_;
};
