#pragma once
// The player's loading indicator: the "play_loading" image turning about
// its centre while the player waits for data. Starting it while it turns
// changes nothing, so the turn never stacks.
#include <memory>

#include "UIImageView.h"
#include "UIView.h"

class ZUVPlayImageLoadingView : public UIView {
public:
    static constexpr const char* kAnimationKey = "startLoading_playImgagelopading";
    static constexpr double kTurnDuration = 0.8;
    // The image sits this far in from the view's left and top edges.
    static constexpr double kImageInset = 5;

    static std::shared_ptr<ZUVPlayImageLoadingView> create(CGRect frame = CGRectZero);

    void startLoading();
    void stopLoading();
    bool isLoading() const { return isLoading_; }

    // Made on first use.
    const std::shared_ptr<UIImageView>& imageViewLoad();

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageViewLoad_;
    bool isLoading_ = false;
};
