/*
 * Reads a typed argument out of its variant without converting between types, and renders it as
 * text with a type prefix. The enumerators of Type must keep the order of the variant's
 * alternatives, because type() casts the index.
 */
#include "plugin/PluginParam.h"

#include <cstdio>

namespace qe {

int PluginParam::intValue() const {
    // A float 1.5 read here gives 0, not 1.
    const int* value = std::get_if<int>(&value_);
    return value ? *value : 0;
}

float PluginParam::floatValue() const {
    const float* value = std::get_if<float>(&value_);
    return value ? *value : 0.0f;
}

bool PluginParam::boolValue() const {
    const bool* value = std::get_if<bool>(&value_);
    return value && *value;
}

const std::string& PluginParam::stringValue() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string empty;
    const std::string* value = std::get_if<std::string>(&value_);
    return value ? *value : empty;
}

std::string PluginParam::describe() const {
    switch (type()) {
        case Type::Int:
            return "int:" + std::to_string(intValue());
        case Type::Float: {
            char buffer[32];
            // %g keeps six significant digits, so close floats can print alike.
            std::snprintf(buffer, sizeof buffer, "float:%g", static_cast<double>(floatValue()));
            return buffer;
        }
        case Type::Bool:
            return boolValue() ? "bool:true" : "bool:false";
        case Type::String:
            return "string:" + stringValue();
    }
    return {};
}

}  // namespace qe
