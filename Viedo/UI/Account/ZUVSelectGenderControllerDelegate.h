#pragma once
// What the gender page tells the screen that opened it.
#include <cstdint>

class ZUVSelectGenderControllerDelegate {
public:
    virtual ~ZUVSelectGenderControllerDelegate() = default;

    // The server took the new gender (1 male, 2 female).
    virtual void selectGender(int64_t gender) = 0;
};
