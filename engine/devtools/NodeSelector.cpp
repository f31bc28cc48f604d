/*
 * Turns the written form of a selector into a field, a value and an index, and back. Parsing
 * splits at the first "=", then takes a trailing "#N" off the value; writing puts the suffix back
 * wherever leaving it out would change what a second parse reads. Both directions ask the same
 * helper what counts as a suffix, which keeps them in step.
 */
#include "devtools/NodeSelector.h"

#include <cctype>

namespace qe {

namespace {

// Where a trailing "#N" (one to six digits) starts in `value`, or npos.
std::size_t indexSuffix(const std::string& value) {
    const auto hash = value.rfind('#');
    // Six digits at most keep the number below 1000000, so the std::stoi in parse() cannot
    // overflow. A longer run of digits, or a bare "#" at the end, stays part of the value.
    if (hash == std::string::npos || hash + 1 >= value.size() || value.size() - hash - 1 > 6)
        return std::string::npos;
    for (std::size_t i = hash + 1; i < value.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(value[i])))
            return std::string::npos;
    }
    return hash;
}

}  // namespace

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
    if (const std::size_t hash = indexSuffix(selector.value); hash != std::string::npos) {
        selector.index = std::stoi(selector.value.substr(hash + 1));
        selector.indexWritten = true;
        selector.value.resize(hash);
    }
    // Tested after the suffix is cut off, so "text=#3" fails just as "text=" does.
    if (selector.value.empty())
        return fail("selector \"" + text + "\" has an empty value");
    return selector;
}

std::string NodeSelector::toString() const {
    const char* name = field == Field::Picture ? "picture" : field == Field::Text ? "text" : "class";
    std::string s = std::string(name) + "=" + value;
    // A value that itself ends like an index needs its own index written after it.
    if (index != 0 || indexWritten || indexSuffix(value) != std::string::npos)
        s += "#" + std::to_string(index);
    return s;
}

}  // namespace qe
