// One typed argument of Plugin::callFunction: an integer, a float, a boolean or a string.
#pragma once

#include <string>
#include <variant>

namespace qe {

class PluginParam {
public:
    enum class Type { Int, Float, Bool, String };

    PluginParam(int value) : value_(value) {}
    PluginParam(float value) : value_(value) {}
    PluginParam(bool value) : value_(value) {}
    PluginParam(std::string value) : value_(std::move(value)) {}
    PluginParam(const char* value) : value_(std::string(value ? value : "")) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    // The value when the type matches, else 0, 0, false or empty.
    int intValue() const;
    float floatValue() const;
    bool boolValue() const;
    const std::string& stringValue() const;
    // "int:0", "float:1.5", "bool:true", "string:sl_84of": for logs and recording fakes.
    std::string describe() const;

    bool operator==(const PluginParam& other) const = default;

private:
    std::variant<int, float, bool, std::string> value_;
};

}  // namespace qe
