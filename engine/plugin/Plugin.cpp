/*
 * Supplies the text form of information maps and the fallback for named calls, which a plug-in
 * overrides to offer functions.
 */
#include "plugin/Plugin.h"

#include "base/Log.h"

namespace qe {

std::string describePluginInfo(const PluginInfo& info) {
    std::string text;
    for (const auto& [key, value] : info) {
        // Testing the text so far puts commas only between pairs.
        if (!text.empty())
            text += ',';
        text += key + '=' + value;
    }
    return text;
}

void Plugin::callFunction(const std::string& function, const std::vector<PluginParam>& params) {
    log("plugin: %s has no function %s (%zu parameters), call ignored", name_.c_str(), function.c_str(),
        params.size());
}

}  // namespace qe
