// The base of the game's application object: the host calls its lifecycle handlers, and
// the game asks it for the device language.
//
// Exactly one application exists at a time; it registers itself on construction and
// shared() returns it until it is destroyed.
#pragma once

#include <optional>

#include "platform/Language.h"

namespace qe {

enum class TargetPlatform { Linux, Android };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called once when the host is ready to run the game; false makes the host quit.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (window hidden, phone app paused).
    virtual void applicationDidEnterBackground() {}
    // The app came back to the foreground.
    virtual void applicationWillEnterForeground() {}

    // The frame interval the game asked for, in seconds; the host paces frames by it.
    virtual void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }

    // The language override when one is set, else the language of the locale.
    virtual Language currentLanguage();
    // The platform this build runs on.
    virtual TargetPlatform targetPlatform() const;

    // The live application, or null.
    static Application* shared();
    // Forces the device language (the host's language flag); nullopt returns to the locale.
    static void setLanguageOverride(std::optional<Language> language);
    static std::optional<Language> languageOverride();

private:
    double animationInterval_ = 1.0 / 60.0;
};

}  // namespace qe
