#pragma once
// The header of the live grid: the carousel of roll items across the top
// and the strip of followed anchors across the bottom. Either can be hidden;
// a hidden carousel keeps its place, so a strip alone fills a 65-point
// header. The owner fills both and decides what their taps do.
#include <memory>

#include "UI/Live/Views/UICarouselLoopView.h"
#include "UI/Live/Views/ZUVLiveHeaderFollowView.h"
#include "UIView.h"

class ZUVLiveHeaderView : public UIView {
public:
    static constexpr double kFollowHeight = 65;
    static constexpr double kCarouselDesignHeight = 95;

    static std::shared_ptr<ZUVLiveHeaderView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The carousel's height: 95 design points scaled to the screen width.
    static double heightCarousel();
    static double heightForHeaderPages(bool pages, bool follow);
    void configForHeaderPages(bool pages, bool follow);

    const std::shared_ptr<UICarouselLoopView>& viewLoop() const { return viewLoop_; }
    const std::shared_ptr<ZUVLiveHeaderFollowView>& viewFollow() const { return viewFollow_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UICarouselLoopView> viewLoop_;
    std::shared_ptr<ZUVLiveHeaderFollowView> viewFollow_;
};
