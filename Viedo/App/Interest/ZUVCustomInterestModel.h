#pragma once
// Whether the interest onboarding opens at the end of the launch instead of
// the main tab bar, and the mark that it has been shown. It shows at most
// once per app version, never on the first launch of a version, and only
// to a signed-in user whose gender the server does not know.
class ZUVCustomInterestModel {
public:
    static constexpr const char* kVersionKey = "_key_showCustomInterest_version";
    static constexpr const char* kShowedKey = "_key_showCustomInterest_showed";

    // Asked once per launch. Writes the two defaults keys as it goes: a new
    // version is recorded (and answered NO) before anything else is asked.
    static bool showCustomInterest();
    // Marks the onboarding shown for the recorded version.
    static void configCustomInterestShow();
};
