#pragma once
// The follow tab. The dynamics feed and the suggested users come later:
// until then it is a plain screen titled as its tab, and the tab bar's
// hooks only log. It shows the upload strip at its top while an upload
// runs or after one ended (ZUVMainFollowController+Upload.cpp).
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "KeyValueObserving.h"

class ZUVUploadView;

class ZUVMainFollowController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "关注";

    static std::shared_ptr<ZUVMainFollowController> create() { return createObject<ZUVMainFollowController>(); }

    ~ZUVMainFollowController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The tab was selected.
    virtual void eventForTapTabbarController();
    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
    // An upload began: show the dynamics feed, where its strip shows.
    virtual void changeIndexForUoloadVideo();

    // The upload strip: 50 points high under the bar while shown, else 0.
    const std::shared_ptr<ZUVUploadView>& uploadView() const { return uploadView_; }
    bool uploadViewShown() const { return uploadViewShown_; }
    void uploadNotification(const NSObjectPtr& notification);
    void uploadRestart();
    void hiddenUploadView();
    void deleteUploadState();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVUploadView> uploadView_;
    bool uploadViewShown_ = false;
    std::unique_ptr<KeyValueObservation> uploadingObservation_;

    void buildUploadView();
    void showUploadView();
};
