#pragma once
// The follow tab. The dynamics feed and the suggested users come later:
// until then it is a plain screen titled as its tab, and the tab bar's
// hooks only log.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVMainFollowController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "关注";

    static std::shared_ptr<ZUVMainFollowController> create() { return createObject<ZUVMainFollowController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The tab was selected.
    virtual void eventForTapTabbarController();
    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
    // An upload began: show the dynamics feed, where its strip shows.
    virtual void changeIndexForUoloadVideo();
};
