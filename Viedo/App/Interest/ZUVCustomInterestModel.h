#pragma once
// Whether the interest onboarding opens instead of the main tab bar. Until
// the onboarding is built it never does.
class ZUVCustomInterestModel {
public:
    static bool showCustomInterest();
};
