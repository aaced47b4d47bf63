#include "UI/Viedo/ZUVFetchVideoViewController.h"

#include "Common/Helpers/UIImage+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"
#include "UI/Recording/ZUVCaptureViewController.h"

void ZUVFetchVideoViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    capture_ = ZUVCaptureViewController::create();
    addChildViewController(capture_);
    capture_->view()->setFrame(view()->bounds());
    capture_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(capture_->view());
    capture_->didMoveToParentViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
    navigationItem()->setLeftBarButtonItems(capture_->navigationItem()->leftBarButtonItems());
    navigationItem()->setRightBarButtonItems(capture_->navigationItem()->rightBarButtonItems());
}

void ZUVFetchVideoViewController::viewWillAppear(bool animated) {
    // The dark, solid bar of the recording flow, under which the picture starts.
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setTranslucent(false);
        navigation->navigationBar()->setBackgroundImage(
            UIImage_m::imageWithColor(UIColor_Extend::colorWithHexString("212121")));
    }
    ZUVBaseViewController::viewWillAppear(animated);
    if (capture_) capture_->disableCamera(false);
}

bool ZUVFetchVideoViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFetchVideoViewController> actions{
        {"closeAction", &ZUVFetchVideoViewController::closeAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVFetchVideoViewController::closeAction() { dismissViewControllerAnimated(true, nullptr); }
