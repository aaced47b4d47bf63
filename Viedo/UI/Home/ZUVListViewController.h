#pragma once
// The lists tab. The ranking and tag lists come later: until then it is a
// plain screen titled as its tab, and the tab bar's hooks only log.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVListViewController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "榜单";

    static std::shared_ptr<ZUVListViewController> create() { return createObject<ZUVListViewController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The tab was selected.
    virtual void eventForTapTabbarController();
    // The tab was tapped while selected.
    virtual void changeToolBarAgainSelect();
};
