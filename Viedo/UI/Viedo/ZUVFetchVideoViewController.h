#pragma once
// The recording and album container, presented from the main tab bar's
// centre button. Recording comes later: until then it is a plain screen
// whose back arrow closes it.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVFetchVideoViewController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVFetchVideoViewController> create() {
        return createObject<ZUVFetchVideoViewController>();
    }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    // Closes the presented container.
    void closeAction();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
};
