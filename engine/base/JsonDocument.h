// JSON documents read into memory: small files and answers (a settings file, a server's
// switch), not streams.
//
// Reads RFC 8259 JSON with the leniencies hand-written files need: `//` and `/* */`
// comments, and a comma before a closing bracket. Text after the document's value is not
// read. Nesting deeper than the caller's limit is an error like any other, never a crash.
// Pure computation: safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qe {

class JsonValue {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    Type type() const { return type_; }
    bool isObject() const { return type_ == Type::Object; }
    bool isString() const { return type_ == Type::String; }
    // The value of a Boolean, a Number or a String; false, 0 or empty for other types.
    bool boolean() const { return boolean_; }
    double number() const { return number_; }
    const std::string& text() const { return text_; }
    // The items of an Array; empty for other types.
    const std::vector<JsonValue>& items() const { return items_; }
    // The members of an Object in the order of the document (a name given twice is there twice).
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    // The value of the last member called `name`; null when there is none or this is no Object.
    const JsonValue* member(std::string_view name) const;

private:
    friend class JsonReader;

    Type type_ = Type::Null;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// Where and why reading stopped: 1-based line and column (in bytes) of the offending text.
struct JsonError {
    int line = 0;
    int column = 0;
    std::string what;
    bool tooDeep = false;  // arrays and objects nested deeper than the limit
};

// `text` as one JSON value; none, with `error` set, when it holds none or nests deeper than
// `maxDepth` arrays and objects.
std::optional<JsonValue> readJson(std::string_view text, int maxDepth, JsonError& error);

}  // namespace qe
