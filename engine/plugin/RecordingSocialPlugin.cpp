/*
 * Logs social calls as text lines in call order; share() itself reports no outcome, so a test must
 * follow it with deliverResult().
 */
#include "plugin/RecordingSocialPlugin.h"

namespace qe {

void RecordingSocialPlugin::setDebugMode(bool debug) {
    calls_.push_back(std::string("setDebugMode ") + (debug ? "true" : "false"));
}

void RecordingSocialPlugin::configureDeveloperInfo(const PluginInfo& info) {
    calls_.push_back("configureDeveloperInfo " + describePluginInfo(info));
}

void RecordingSocialPlugin::share(const PluginInfo& info) {
    calls_.push_back("share " + describePluginInfo(info));
}

}  // namespace qe
