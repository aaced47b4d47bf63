#pragma once
// The executable's start: reads the command line (ShellOptions), makes the
// application delegate from its registered class name, launches the
// application with it and runs the main run loop, in the desktop window,
// without one, or for a screenshot, playing a script (ScriptRunner) when
// one is given.
#include <memory>
#include <string>

#include "ShellOptions.h"
#include "UIApplicationDelegate.h"

struct ShellConfiguration {
    std::string programName;
    std::string version;
    // The class registered (ClassRegistry) as the application delegate.
    std::string delegateClassName;
};

namespace Shell {

// The sound driver a run without a window uses unless the environment
// names one.
inline constexpr const char* kSoundDriverVariable = "SDL_AUDIODRIVER";
inline constexpr const char* kSilentSoundDriver = "dummy";

// What a launch starts before anything else: freed memory kept for reuse,
// the heap of the first screens backed in one call, and the fonts, libcurl
// and the signing digests loading on workers while the app opens its
// storage (its first text and first request wait for them). Main thread,
// once.
void prepareLaunch();

// The whole start-up for main(): answers the process's exit status.
int main(int argc, char** argv, const ShellConfiguration& configuration);

// Runs the app as the options say, on the calling thread's run loop (a run
// without a window plays no sound, see kSilentSoundDriver); answers the
// exit status (2: the script cannot be read or has a line that
// is no step; 1: a step or the screenshot failed). Problems go to standard
// error.
int run(const ShellOptions& options, const ShellConfiguration& configuration);

// The delegate made from its registered class name; null with `error` set
// when no class by that name is registered or it is no delegate.
std::shared_ptr<UIApplicationDelegate> makeDelegate(const std::string& className, std::string* error);

// Whether a display server is there to show a window on.
bool hasDisplay();

}  // namespace Shell
