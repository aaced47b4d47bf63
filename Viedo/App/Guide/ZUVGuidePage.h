#pragma once
// The once-per-version rule of the guide video: it opens on the first
// start of each app version, unless the server's configuration switches it
// off. It counts as shown from the moment it opens, so a video skipped at
// once, or one that cannot play, is not offered again for that version.
#include <string>

class ZUVGuidePage {
public:
    // The app version for which the guide video was last opened (text).
    static constexpr const char* kShownVersionKey = "KEY_AppGuidePage_Version_01";

    // False when the "showWelcome" switch is off (on when the configuration
    // lacks it or none came); otherwise whether the stored version differs
    // from the app's as texts (a missing one always does).
    static bool showAppGuidePage();
    // Stores the app version as the one the video was opened for.
    static void setAppGuidePage();
};
