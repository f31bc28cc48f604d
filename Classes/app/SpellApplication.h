// The game's application: what runs when the app has launched, goes to the background and
// comes back. Both hosts (the desktop window and the phone's native entry) run it, so it
// uses nothing but the engine and the game.
#pragma once

#include <string>

#include "platform/Application.h"

namespace qe {
class AnalyticsPlugin;
}

class SpellApplication : public qe::Application {
public:
    ~SpellApplication() override;
    // Analytics, banner ads on, the word store, the leaderboard sign-in, the random seed,
    // 60 frames a second and the clear colour, then the splash page. Always true.
    bool applicationDidFinishLaunching() override;
    // Stops drawing, pauses the music (when its switch is on), stops the analytics session.
    void applicationDidEnterBackground() override;
    // Restarts drawing, resumes the music (when its switch is on), starts a session again.
    void applicationWillEnterForeground() override;
};

// The loaded analytics plug-in, or null when none could be loaded (or no app key is set).
// Set by loadAnalyticsPlugin(); the plug-in bridge owns it.
extern qe::AnalyticsPlugin* g_AnalyticsInstance;
// The analytics app key handed to every session start (a setting; empty when not set).
extern std::string s_strAppKey;

// Sets s_strAppKey from the settings and loads the "AnalyticsUmeng" plug-in into
// g_AnalyticsInstance; without an app key the plug-in is not loaded and analytics stay off.
void loadAnalyticsPlugin();
