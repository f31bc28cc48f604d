/*
 * Appends one line per analytics call to a single list, so a test can check both the arguments and
 * the order across different methods.
 */
#include "plugin/RecordingAnalyticsPlugin.h"

namespace qe {

void RecordingAnalyticsPlugin::setDebugMode(bool debug) {
    calls_.push_back(std::string("setDebugMode ") + (debug ? "true" : "false"));
}

void RecordingAnalyticsPlugin::callFunction(const std::string& function,
                                            const std::vector<PluginParam>& params) {
    // Replaces the base version without calling it, so no "has no function" line is logged.
    // describe() adds the type, which keeps int 1 and string "1" apart.
    std::string line = "callFunction " + function;
    for (const PluginParam& param : params) {
        line += ' ';
        line += param.describe();
    }
    calls_.push_back(line);
}

void RecordingAnalyticsPlugin::startSession(const std::string& appKey) {
    // An empty key still leaves the trailing space after the word.
    calls_.push_back("startSession " + appKey);
}

void RecordingAnalyticsPlugin::stopSession() {
    calls_.push_back("stopSession");
}

void RecordingAnalyticsPlugin::setCaptureExceptions(bool capture) {
    calls_.push_back(std::string("setCaptureExceptions ") + (capture ? "true" : "false"));
}

void RecordingAnalyticsPlugin::setSessionContinueMillis(long millis) {
    calls_.push_back("setSessionContinueMillis " + std::to_string(millis));
}

}  // namespace qe
