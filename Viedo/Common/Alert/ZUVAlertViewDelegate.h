#pragma once
// What the owner of a ZUVAlertView implements to hear which button was
// tapped.
#include <cstdint>
#include <memory>

class ZUVAlertView;

class ZUVAlertViewDelegate {
public:
    virtual ~ZUVAlertViewDelegate() = default;

    // Optional. `index` is the position of the tapped button's title among
    // the alert's button titles.
    virtual void clickedButtonAtIndex(const std::shared_ptr<ZUVAlertView>& alertView, int64_t index) {
        (void)alertView;
        (void)index;
    }
};
