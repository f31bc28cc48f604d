#include "devtools/NodeSelector.h"

#include <cctype>

namespace qe {

std::optional<NodeSelector> NodeSelector::parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<NodeSelector> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return fail("selector \"" + text + "\" needs picture=, text= or class=");
    const std::string field = text.substr(0, eq);
    NodeSelector selector;
    if (field == "picture") {
        selector.field = Field::Picture;
    } else if (field == "text") {
        selector.field = Field::Text;
    } else if (field == "class") {
        selector.field = Field::Class;
    } else {
        return fail("unknown selector field \"" + field + "\" (picture, text or class)");
    }
    selector.value = text.substr(eq + 1);
    const auto hash = selector.value.rfind('#');
    if (hash != std::string::npos && hash + 1 < selector.value.size()) {
        bool digits = true;
        for (std::size_t i = hash + 1; i < selector.value.size(); ++i) {
            digits = digits && std::isdigit(static_cast<unsigned char>(selector.value[i]));
        }
        if (digits && selector.value.size() - hash - 1 <= 6) {
            selector.index = std::stoi(selector.value.substr(hash + 1));
            selector.value.resize(hash);
        }
    }
    if (selector.value.empty())
        return fail("selector \"" + text + "\" has an empty value");
    return selector;
}

std::string NodeSelector::toString() const {
    const char* name = field == Field::Picture ? "picture" : field == Field::Text ? "text" : "class";
    std::string s = std::string(name) + "=" + value;
    if (index != 0) {
        s += '#';
        s += std::to_string(index);
    }
    return s;
}

}  // namespace qe
