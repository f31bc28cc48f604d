// Scripts and selectors are typed by people: any text parses into commands and errors, every
// command's numbers lie within the script bounds, and a selector written back parses to the
// same selector.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "devtools/InputScript.h"
#include "devtools/NodeSelector.h"

namespace {

void checkSelector(const std::string& text) {
    const auto selector = qe::NodeSelector::parse(text);
    if (!selector)
        return;
    const auto again = qe::NodeSelector::parse(selector->toString());
    fuzz::check(again.has_value(), "a written selector parses");
    fuzz::check(
        again->field == selector->field && again->value == selector->value && again->index == selector->index,
        "a written selector is the same selector");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string source(reinterpret_cast<const char*>(data), size);
    const auto script = qe::InputScript::parse(source);
    for (const auto& command : script.commands) {
        for (float v : command.numbers) {
            fuzz::check(std::isfinite(v) && std::fabs(v) <= qe::kMaxScriptCoordinate,
                        "a number is in bounds");
        }
        if (command.kind == qe::ScriptCommand::Kind::Wait)
            fuzz::check(command.numbers[0] >= 0 && command.numbers[0] <= qe::kMaxScriptSeconds,
                        "a wait is bounded");
        if (command.kind == qe::ScriptCommand::Kind::TapNode)
            checkSelector(command.text);
    }
    checkSelector(source);
    return 0;
}
