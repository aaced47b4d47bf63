#pragma once
// What the record-or-import container hears of its capture screen: a
// segment began (begin false: hide the camera/album switch) or the last
// segment of the take was deleted (begin true: show it again).
#include <memory>

class ZUVCaptureViewController;

class ZUVCaptureViewControllerDelegate {
public:
    virtual ~ZUVCaptureViewControllerDelegate() = default;
    virtual void didStartShoot(const std::shared_ptr<ZUVCaptureViewController>& controller, bool begin) = 0;
};
