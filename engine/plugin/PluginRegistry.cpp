/*
 * Creates plug-ins by name through registered factories and owns them until they are unloaded.
 * load() first asks find(), so a factory runs only when no plug-in of that name is loaded;
 * factories and loaded plug-ins are held apart, and changing one leaves the other alone.
 */
#include "plugin/PluginRegistry.h"

#include <algorithm>

#include "base/Log.h"

namespace qe {

PluginRegistry& PluginRegistry::shared() {
    // Never deleted, so plug-ins still loaded at process exit are not destroyed unless end() is
    // called.
    static PluginRegistry* instance = new PluginRegistry();
    return *instance;
}

void PluginRegistry::registerFactory(const std::string& name, PluginFactory factory) {
    if (!factory) {
        log("plugin: empty factory for %s refused", name.c_str());
        return;
    }
    factories_[name] = std::move(factory);
}

void PluginRegistry::unregisterFactory(const std::string& name) {
    factories_.erase(name);
}

Plugin* PluginRegistry::load(const std::string& name) {
    if (Plugin* existing = find(name))
        return existing;
    const auto factory = factories_.find(name);
    if (factory == factories_.end()) {
        log("plugin: no plug-in named %s in this build", name.c_str());
        return nullptr;
    }
    // A copy: the factory may register or unregister factories while it runs.
    const PluginFactory make = factory->second;
    std::unique_ptr<Plugin> plugin = make();
    if (!plugin) {
        log("plugin: %s could not be made", name.c_str());
        return nullptr;
    }
    // Set only after the factory returns, so name() is still empty inside the plug-in's
    // constructor.
    plugin->name_ = name;
    loaded_.push_back(std::move(plugin));
    return loaded_.back().get();
}

Plugin* PluginRegistry::find(const std::string& name) const {
    for (const auto& plugin : loaded_) {
        if (plugin->name() == name)
            return plugin.get();
    }
    return nullptr;
}

void PluginRegistry::unload(const std::string& name) {
    const auto found = std::find_if(loaded_.begin(), loaded_.end(),
                                    [&](const auto& plugin) { return plugin->name() == name; });
    if (found == loaded_.end())
        return;
    // Out of the list before it dies, so a destructor that asks the registry sees it gone.
    std::unique_ptr<Plugin> dying = std::move(*found);
    loaded_.erase(found);
}

void PluginRegistry::end() {
    // Each plug-in leaves the list before it is destroyed at the end of the pass. Rechecking the
    // list also catches one loaded by a destructor.
    while (!loaded_.empty()) {
        std::unique_ptr<Plugin> dying = std::move(loaded_.back());
        loaded_.pop_back();
    }
}

}  // namespace qe
