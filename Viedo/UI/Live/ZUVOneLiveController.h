#pragma once
// The live page of the home tab. The partner's anchor lists come later:
// until then it is a plain page showing its title.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"

class UILabel;

class ZUVOneLiveController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "直播";

    static std::shared_ptr<ZUVOneLiveController> create() { return createObject<ZUVOneLiveController>(); }

    void viewDidLoad() override;

    // The page became the current one: it loads when it has to.
    virtual void loadInfoIsFirstTime();
    // The home tab was tapped again on this page.
    virtual void changeToolBarAgainSelect();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<UILabel> titleLabel_;
};
