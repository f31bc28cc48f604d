// The plug-in bridge: factories by name, and the plug-ins loaded from them.
//
// The desktop build registers no factory, so every load yields null; tests and hosts
// that have services register theirs. A loaded plug-in lives until unload(name) or end();
// pointers returned by load() dangle after that. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugin/Plugin.h"

namespace qe {

using PluginFactory = std::function<std::unique_ptr<Plugin>()>;

class PluginRegistry {
public:
    static PluginRegistry& shared();

    // Makes `name` loadable; a second factory for the same name replaces the first (a
    // plug-in already loaded stays). An empty factory is refused with a log line.
    void registerFactory(const std::string& name, PluginFactory factory);
    // Forgets the factory; a loaded plug-in of that name stays until unloaded.
    void unregisterFactory(const std::string& name);

    // The plug-in of that name, made on first load and the same object afterwards. Null,
    // with a log line, when no factory has that name or the factory makes nothing.
    Plugin* load(const std::string& name);
    // The loaded plug-in of that name, or null; never makes one.
    Plugin* find(const std::string& name) const;
    // Destroys the loaded plug-in of that name; nothing when none is loaded.
    void unload(const std::string& name);
    // Destroys every loaded plug-in, the last loaded first. Factories stay registered.
    void end();

private:
    std::unordered_map<std::string, PluginFactory> factories_;
    // In load order, so end() can tear down in reverse.
    std::vector<std::unique_ptr<Plugin>> loaded_;
};

}  // namespace qe
