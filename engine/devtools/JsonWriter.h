// A small streaming JSON writer for the node dump: objects, arrays, strings (UTF-8 passed
// through, control characters escaped), numbers and booleans, indented two spaces.
//
// Pitfall: inside an object every value must be preceded by key(); the writer asserts when
// the calls do not nest properly.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace qe {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Names the next value of the current object.
    JsonWriter& key(const std::string& name);
    void value(const std::string& text);
    void value(const char* text) { value(std::string(text)); }
    // Written with up to 6 significant digits; NaN and infinities become null.
    void value(double number);
    void value(int number);
    void value(bool flag);
    void null();
    // A short array of numbers on one line: [320, 568].
    void numbers(std::initializer_list<double> values);

    // The document so far; complete once every object and array is closed.
    const std::string& str() const { return out_; }

    // `text` as a quoted JSON string.
    static std::string quote(const std::string& text);

private:
    void beforeValue();
    void newline();

    struct Level {
        bool isObject = false;
        bool empty = true;
    };
    std::string out_;
    std::vector<Level> stack_;
    bool keyPending_ = false;
};

}  // namespace qe
