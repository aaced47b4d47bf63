#pragma once
// A category page of the home tab. Its video list comes later: until then
// it is a plain page showing its category's name.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Home/Model/ZUVHomeSort.h"

class UILabel;

class ZUVViedoTypeController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVViedoTypeController> create() { return createObject<ZUVViedoTypeController>(); }

    void viewDidLoad() override;

    // The page became the current one: it loads when it has to.
    virtual void loadInfoIsFirstTime();
    // The home tab was tapped again on this page.
    virtual void changeToolBarAgainSelect();

    std::shared_ptr<ZUVHomeSort> itemSort;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<UILabel> titleLabel_;
};
