#pragma once
// The mine tab. The user's header and lists come later: until then it is
// a plain screen titled as its tab, and the tab bar's hook only logs.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVMyCenterController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "我的";

    static std::shared_ptr<ZUVMyCenterController> create() { return createObject<ZUVMyCenterController>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The tab was selected: the user's details are due again.
    virtual void needReloadMyCenterData();
};
