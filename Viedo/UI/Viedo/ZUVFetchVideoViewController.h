#pragma once
// The recording and album container, presented from the main tab bar's
// centre button in a navigation controller of its own. Until the album tab
// comes it holds the capture screen alone: its view fills the container,
// its bar items are the container's, and its camera is made whenever the
// container appears.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVCaptureViewController;

class ZUVFetchVideoViewController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVFetchVideoViewController> create() {
        return createObject<ZUVFetchVideoViewController>();
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Closes the presented container.
    void closeAction();

    const std::shared_ptr<ZUVCaptureViewController>& captureViewController() const { return capture_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVCaptureViewController> capture_;
};
