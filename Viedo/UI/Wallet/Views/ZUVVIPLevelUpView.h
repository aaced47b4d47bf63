#pragma once
// The pop-up that congratulates on a VIP level-up after a coin purchase: a
// dimmed backdrop over the app delegate's window and a card that zooms in,
// reads "成功升级为VIP<n>" above the new badge, stays 1.2 s and zooms out,
// removing itself (about 1.7 s in all). It has no buttons; while shown it
// takes every touch without acting on it.
#include <memory>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVVIPLevelUpView : public UIView {
public:
    static constexpr double kAnimation = 0.25;
    static constexpr double kStay = 1.2;

    static std::shared_ptr<ZUVVIPLevelUpView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVVIPLevelUpView>([&](ZUVVIPLevelUpView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Makes a pop-up and shows it.
    static std::shared_ptr<ZUVVIPLevelUpView> showWithLevel(const ZUVVipLevelInfo& level);
    // Fills, attaches to the app delegate's window and animates in.
    void show(const ZUVVipLevelInfo& level);
    // Animates out, then leaves the window.
    void dismiss();

    // The card's frames inside a pop-up as wide as `screenWidth`.
    struct Layout {
        CGRect animated, background, title, badge;
    };
    static Layout layoutForScreenWidth(double screenWidth);

    const UIViewPtr& bgView() const { return bgView_; }
    const std::shared_ptr<UIImageView>& imageViewBgAnimate() const { return imageViewBgAnimate_; }
    const std::shared_ptr<UIImageView>& imageViewBg() const { return imageViewBg_; }
    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }

private:
    UIViewPtr bgView_;
    std::shared_ptr<UIImageView> imageViewBgAnimate_;
    std::shared_ptr<UIImageView> imageViewBg_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UIImageView> imageViewVip_;
};
