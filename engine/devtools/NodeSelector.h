// Picks nodes the way a tester names them: "picture=c/menu/menu_3l_en.png", "text=START",
// "class=SpellLetterButton". A trailing "#N" picks the N-th match (from 0) in drawing
// order instead of the first: "class=SpellLetterButton#2".
#pragma once

#include <optional>
#include <string>

namespace qe {

struct NodeSelector {
    enum class Field { Picture, Text, Class };
    Field field = Field::Text;
    std::string value;
    int index = 0;
    // Whether the text named the index ("#0" too), so messages show the selector as written.
    bool indexWritten = false;

    // Null when `text` has no known field or an empty value; `error` then says why.
    static std::optional<NodeSelector> parse(const std::string& text, std::string* error = nullptr);
    // Back to the written form; parsing it again gives the same selector.
    std::string toString() const;
};

}  // namespace qe
