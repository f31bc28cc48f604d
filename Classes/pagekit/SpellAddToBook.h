// The result pages' "+" button: keeps the page's word in the word book, as a word missed in
// the page's mode, and says in a toast what happened (kept, kept already, or not a word the
// book can hold). A word kept already is not counted as missed once more.
#pragma once

#include <string>

namespace qe {
class ImageButton;
class Node;
}  // namespace qe

// Adds the button, in a menu of its own, to `page` centred at (`x`, `y`) at the layout
// scale; returns it.
qe::ImageButton* spellAddToBookButton(qe::Node* page, const std::string& word, int type, float x, float y);
// What a tap on the button does; returns the toast's text in the device language.
std::string spellAddToBook(const std::string& word, int type);
