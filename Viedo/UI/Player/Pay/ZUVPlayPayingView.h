#pragma once
// The overlay that covers the play mask's video area while a purchase
// runs: a dim layer and, over it, a dark panel with a spinning image and
// "支付中...". The owner slides the panel in from the right edge (its left
// edge starts at the screen width), fades the dim layer, and writes the
// outcome's image and words through imageViewLoad and labelDesc.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVPlayPayingView : public UIView {
public:
    static constexpr const char* kPayingText = "支付中...";
    static constexpr const char* kAnimationKey = "animated";
    static constexpr double kTurnDuration = 0.8;
    static constexpr double kLargestSpinner = 60;
    static constexpr double kTextGap = 20;

    static std::shared_ptr<ZUVPlayPayingView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // The spinner image with "支付中...", turning without end.
    void startLoading();
    void stopLoading();
    bool isLoading() const;

    const std::shared_ptr<UIImageView>& imageViewLoad() const { return imageViewLoad_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    // The dim layer the owner fades.
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // The panel the owner slides.
    const std::shared_ptr<UIView>& contentViewLoad() const { return contentViewLoad_; }

private:
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> contentViewLoad_;
    std::shared_ptr<UIImageView> imageViewLoad_;
    std::shared_ptr<UILabel> labelDesc_;
};
