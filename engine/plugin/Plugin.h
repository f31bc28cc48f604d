// A service plug-in (analytics, an ad network, a social network), made and owned by the
// PluginRegistry. The game sees it through AnalyticsPlugin, AdsPlugin or SocialPlugin
// with dynamic_cast. Plug-ins are used on the main thread only and report back there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "plugin/PluginParam.h"

namespace qe {

// Developer information, share information and ad information: text keys to text values.
using PluginInfo = std::map<std::string, std::string>;
// "key=value,key=value" in key order: for logs and recording fakes.
std::string describePluginInfo(const PluginInfo& info);

class Plugin {
public:
    virtual ~Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // The name the registry loaded it by ("AnalyticsUmeng").
    const std::string& name() const { return name_; }
    // Verbose logging inside the plug-in's own service.
    virtual void setDebugMode(bool debug) = 0;
    // The plug-in's own version text.
    virtual std::string pluginVersion() const { return "1.0"; }
    // Calls a function of the plug-in by name. The default logs that the plug-in has no
    // such function and does nothing.
    virtual void callFunction(const std::string& function, const std::vector<PluginParam>& params);

protected:
    Plugin() = default;

private:
    friend class PluginRegistry;
    std::string name_;
};

}  // namespace qe
