#pragma once
// What a screen implements to hear which button of a ZUVAlert was tapped.
#include <cstdint>
#include <memory>

class ZUVAlert;

class ZUVAlertDelegate {
public:
    virtual ~ZUVAlertDelegate() = default;

    // Optional: a delegate that leaves it alone hears nothing. `index` is
    // the tapped title's position in the list the alert was made with.
    virtual void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
        (void)alertView;
        (void)index;
    }
};
