/*
 * Builds a tree of JsonValue in one forward pass over the text. readJson() clears the error and
 * runs a JsonReader, whose value() looks at the next character and picks the parser for that type;
 * array() and object() call value() again for their contents. Each parser starts at its token and
 * leaves `at_` just past it. A failure records its place and reason through fail(), and the false
 * it returns ends every level above, so no partial tree reaches the caller.
 */
#include "base/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/Utf8.h"

namespace qe {

// Searches from the back, so {"a":1,"a":2} gives 2 for "a". The pointer leads into this value's
// own members and lasts no longer than they do.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        if (it->first == name)
            return &it->second;
    }
    return nullptr;
}

// A recursive descent over the text; each array or object level takes one call, bounded by
// the depth limit.
class JsonReader {
public:
    JsonReader(std::string_view text, int maxDepth, JsonError& error)
        : text_(text), maxDepth_(maxDepth), error_(error) {}

    std::optional<JsonValue> document() {
        // The mark's three bytes still count in error columns: a fault right after it is at column
        // 4.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;  // a byte order mark
        JsonValue root;
        if (!skipBlank() || !value(root, 0))
            return std::nullopt;
        return root;
    }

private:
    bool fail(std::size_t at, const char* what, bool tooDeep = false) {
        error_.line = 1;
        error_.column = 1;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++error_.line;
                error_.column = 1;
            } else {
                ++error_.column;
            }
        }
        error_.what = what;
        error_.tooDeep = tooDeep;
        return false;
    }

    bool atEnd() const { return at_ >= text_.size(); }
    // The zero given at the end matches no token, so callers can compare without a bounds check;
    // value() asks atEnd() to word its message.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }

    // Skips blanks and comments; false on a comment that never ends.
    bool skipBlank() {
        while (!atEnd()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++at_;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
                // A line comment may end with the text; only a block comment has to be closed.
                const std::size_t end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
                const std::size_t end = text_.find("*/", at_ + 2);
                if (end == std::string_view::npos)
                    return fail(at_, "a comment that is never closed");
                at_ = end + 2;
            } else {
                // A slash that opens no comment also lands here and is left for the caller to
                // refuse.
                return true;
            }
        }
        return true;
    }

    bool value(JsonValue& out, int depth) {
        switch (peek()) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"':
                out.type_ = JsonValue::Type::String;
                return string(out.text_);
            case 't':
                return literal("true", out, JsonValue::Type::Boolean, true);
            case 'f':
                return literal("false", out, JsonValue::Type::Boolean, false);
            case 'n':
                return literal("null", out, JsonValue::Type::Null, false);
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                    return number(out);
                return fail(at_,
                            atEnd() ? "the text ends where a value was expected" : "a value was expected");
        }
    }

    // Looks only at the word's own length: in [truex] the literal is accepted, and next() then
    // refuses the "x".
    bool literal(std::string_view word, JsonValue& out, JsonValue::Type type, bool truth) {
        if (text_.substr(at_, word.size()) != word)
            return fail(at_, "a value was expected");
        at_ += word.size();
        out.type_ = type;
        out.boolean_ = truth;
        return true;
    }

    // Walks the JSON grammar before converting, because from_chars alone would also take forms
    // such as ".5", "1." or "inf".
    bool number(JsonValue& out) {
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9')
                ++at_;
            return at_ > from;
        };
        if (peek() == '-')
            ++at_;
        // A leading zero stands alone: in [01] the number is 0, and next() refuses the 1 that
        // follows.
        if (peek() == '0') {
            ++at_;
        } else if (!digits()) {
            return fail(start, "a number without digits");
        }
        if (peek() == '.') {
            ++at_;
            if (!digits())
                return fail(start, "a number without digits after its point");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-')
                ++at_;
            if (!digits())
                return fail(start, "a number without digits in its exponent");
        }
        // from_chars reads the same digits in every locale.
        const std::string_view token = text_.substr(start, at_ - start);
        // On an out-of-range result from_chars leaves number_ as it was, so the branch below sets
        // it from the token: 1e999 gives infinity, -1e999 minus infinity and 1e-999 gives 0.
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out.number_);
        if (ec == std::errc::result_out_of_range) {
            // Beyond a double: infinite, or 0 for a tiny one.
            const std::size_t e = token.find_first_of("eE");
            const bool tiny = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
            out.number_ = tiny ? 0.0 : (token[0] == '-' ? -HUGE_VAL : HUGE_VAL);
        } else if (ec != std::errc() || end != token.data() + token.size()) {
            return fail(start, "a number that cannot be read");
        }
        out.type_ = JsonValue::Type::Number;
        return true;
    }

    // Four hex digits at `at_`, as a number; false when they are not.
    bool hex4(std::uint32_t& code) {
        // Checked once for all four digits, so the loop can read without testing for the end.
        if (at_ + 4 > text_.size())
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            // Each digit shifts the earlier ones up by four bits: "00e9" ends as 0xE9, or 233.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Starts on the opening quote and appends to `out`, which must therefore come in empty. Bytes
    // other than a quote or backslash are copied unchanged, so UTF-8 text passes through.
    bool string(std::string& out) {
        const std::size_t start = at_++;
        while (!atEnd()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // `at_` is already past the backslash; errors point back at it.
            const std::size_t escape = at_ - 1;
            switch (atEnd() ? '\0' : text_[at_++]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!hex4(code))
                        return fail(escape, "a \\u escape without four hex digits");
                    // A second half met here has no first half before it, since a valid pair is
                    // consumed whole below.
                    if (code >= 0xDC00 && code <= 0xDFFF)
                        return fail(escape, "a lone second half of a UTF-16 surrogate pair");
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !hex4(low)) || low < 0xDC00 ||
                            low > 0xDFFF)
                            return fail(escape, "a first half of a UTF-16 surrogate pair without its second");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8::append(out, static_cast<char32_t>(code));
                    break;
                }
                default:
                    return fail(escape, "an unknown escape in a string");
            }
        }
        return fail(start, "a string that is never closed");
    }

    // After an item or member: true with `closed` when `close` ends the list, true when a
    // comma leads to the next one (or to `close` right after it).
    bool next(char close, bool& closed, const char* what) {
        if (!skipBlank())
            return false;
        if (peek() == close) {
            ++at_;
            closed = true;
            return true;
        }
        if (peek() != ',')
            return fail(at_, what);
        ++at_;
        if (!skipBlank())
            return false;
        // This accepts [1,] as one item. [,] still fails, because array() asks for a value before
        // it calls next().
        if (peek() == close) {
            ++at_;
            closed = true;
        }
        return true;
    }

    // Enters an array or an object at its opening bracket: false when it nests too deep or the
    // text ends in a comment; `closed` when `close` follows at once.
    bool open(JsonValue& out, JsonValue::Type type, char close, int depth, bool& closed) {
        // Tested before going deeper, so the limit also bounds the recursion. The outermost
        // bracket has depth 1: a limit of 1 takes [1] and refuses [[1]], and a limit of 0 takes no
        // array or object.
        if (depth > maxDepth_)
            return fail(at_, "arrays and objects nested too deep", true);
        out.type_ = type;
        ++at_;
        if (!skipBlank())
            return false;
        // For [] or {} the caller's loop never runs.
        closed = peek() == close;
        if (closed)
            ++at_;
        return true;
    }

    bool array(JsonValue& out, int depth) {
        bool closed = false;
        if (!open(out, JsonValue::Type::Array, ']', depth, closed))
            return false;
        while (!closed) {
            // Fresh for each item: a parser sets only the fields of its own type, and strings and
            // lists are appended to.
            JsonValue item;
            if (!value(item, depth))
                return false;
            out.items_.push_back(std::move(item));
            if (!next(']', closed, "a ',' or ']' was expected after an item"))
                return false;
        }
        return true;
    }

    bool object(JsonValue& out, int depth) {
        bool closed = false;
        if (!open(out, JsonValue::Type::Object, '}', depth, closed))
            return false;
        while (!closed) {
            // open() and next() have skipped the blanks, so a name has to start right here.
            if (peek() != '"')
                return fail(at_, "a member name (a string) or '}' was expected");
            std::string name;
            if (!string(name) || !skipBlank())
                return false;
            if (peek() != ':')
                return fail(at_, "a ':' was expected after a member name");
            ++at_;
            JsonValue member;
            if (!skipBlank() || !value(member, depth))
                return false;
            // Repeated names are not looked for; each is kept in order, and member() picks among
            // them.
            out.members_.emplace_back(std::move(name), std::move(member));
            if (!next('}', closed, "a ',' or '}' was expected after a member"))
                return false;
        }
        return true;
    }

    // A view, not a copy: the caller's text has to outlive the reader.
    std::string_view text_;
    std::size_t at_ = 0;
    const int maxDepth_;
    JsonError& error_;
};

std::optional<JsonValue> readJson(std::string_view text, int maxDepth, JsonError& error) {
    // Clears what an earlier call left, so after a success the line is 0 and the reason empty.
    error = JsonError();
    return JsonReader(text, maxDepth, error).document();
}

}  // namespace qe
