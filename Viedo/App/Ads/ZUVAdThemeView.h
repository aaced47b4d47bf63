#pragma once
// The ad banner: the ad's picture with its caption. It owns the click route
// of feed ads (gotoAdInfo); the class method routes through the banner of
// the shared player's overlay. For now the banner shows its picture and
// caption, and the click route does nothing yet.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UIViewController.h"

class ZUVAdInfo;

class ZUVAdThemeView : public UIView {
public:
    static std::shared_ptr<ZUVAdThemeView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Opens the ad's target from `controller`; `stopPlay` stops the shared
    // player first.
    void gotoAdInfo(const std::shared_ptr<ZUVAdInfo>& ad, const std::shared_ptr<UIViewController>& controller,
                    bool stopPlay);

    std::shared_ptr<UIImageView> imageViewContent;
    std::shared_ptr<UILabel> labelDesc;

    void layoutSubviews() override;
};
