/*
 * Builds a JSON document in one string as the calls come in. A stack holds one level for each open
 * object or array and remembers whether it has content, which settles commas and line breaks.
 * Every value passes through beforeValue, which writes what must stand between it and its
 * predecessor; inside an object key() has done that already, and keyPending_ carries the hand-over
 * from key to value.
 */
#include "devtools/JsonWriter.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace qe {

std::string JsonWriter::quote(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and land in the control character
    // branch below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

void JsonWriter::newline() {
    out_.push_back('\n');
    // The depth comes from the stack, so closing calls pop first to line the bracket up with the
    // line that opened it.
    out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    if (stack_.empty()) {
        assert(out_.empty() && "JsonWriter: only one top-level value");
        return;
    }
    // The enclosing level. In an object the comma and line break came with the key; in an array
    // they are written here, with no comma before the first element.
    Level& level = stack_.back();
    if (level.isObject) {
        assert(keyPending_ && "JsonWriter: a value inside an object needs key() first");
        keyPending_ = false;
        return;
    }
    if (!level.empty)
        out_.push_back(',');
    level.empty = false;
    newline();
}

JsonWriter& JsonWriter::key(const std::string& name) {
    assert(!stack_.empty() && stack_.back().isObject && "JsonWriter: key() outside an object");
    assert(!keyPending_ && "JsonWriter: two keys without a value");
    Level& level = stack_.back();
    if (!level.empty)
        out_.push_back(',');
    level.empty = false;
    newline();
    out_ += quote(name);
    out_ += ": ";
    keyPending_ = true;
    return *this;
}

void JsonWriter::beginObject() {
    // Must come before the push: the comma belongs to the enclosing level, not to the new one.
    beforeValue();
    out_.push_back('{');
    stack_.push_back({true, true});
}

void JsonWriter::beginArray() {
    beforeValue();
    out_.push_back('[');
    stack_.push_back({false, true});
}

void JsonWriter::endObject() {
    assert(!stack_.empty() && stack_.back().isObject && !keyPending_ && "JsonWriter: unbalanced endObject()");
    const bool empty = stack_.back().empty;
    stack_.pop_back();
    // An empty object stays on one line as {}.
    if (!empty)
        newline();
    out_.push_back('}');
}

void JsonWriter::endArray() {
    assert(!stack_.empty() && !stack_.back().isObject && "JsonWriter: unbalanced endArray()");
    const bool empty = stack_.back().empty;
    stack_.pop_back();
    if (!empty)
        newline();
    out_.push_back(']');
}

// String literals reach this through the const char* overload; without it they would convert to
// bool and be written as true.
void JsonWriter::value(const std::string& text) {
    beforeValue();
    out_ += quote(text);
}

namespace {

void appendNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // Negative zero compares equal to 0 and is replaced by plain zero.
    if (number == 0)
        number = 0;  // no "-0"
    char buf[32];
    // Six digits turn 1234567 into 1.23457e+06, which is still valid JSON; value(int) writes whole
    // numbers in full.
    std::snprintf(buf, sizeof buf, "%.6g", number);
    out += buf;
}

}  // namespace

void JsonWriter::value(double number) {
    beforeValue();
    appendNumber(out_, number);
}

void JsonWriter::numbers(std::initializer_list<double> values) {
    // The array never goes on stack_, so its elements stay on this line and separate themselves.
    beforeValue();
    out_.push_back('[');
    bool first = true;
    for (double v : values) {
        if (!first)
            out_ += ", ";
        first = false;
        appendNumber(out_, v);
    }
    out_.push_back(']');
}

void JsonWriter::value(int number) {
    beforeValue();
    out_ += std::to_string(number);
}

void JsonWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

}  // namespace qe
