#pragma once
// A stand-alone 20-pt spinner for screens whose table sits under a
// stretchy picture header: the screen puts it in its root view, forwards
// the end of each drag of its table and stops it when the load is over.
// While it spins its centre sits 22 pt above the 64-pt line under the
// navigation bar; at rest it waits just above the top of the screen.
#include <cstdint>
#include <functional>
#include <memory>

#include "UIImageView.h"
#include "UIScrollView.h"
#include "UIView.h"

class ZUVRefreshDownHeader : public UIView {
public:
    static constexpr double kSize = 20;
    static constexpr double kFadeDuration = 0.2;
    // A drag released this far down (or further) with deceleration starts it.
    static constexpr double kStartPull = 64;

    // One centred on the scroll view's width, its bottom edge at y 0; the
    // caller adds it to its root view.
    static std::shared_ptr<ZUVRefreshDownHeader> configRefreshHeader(const std::shared_ptr<UIScrollView>& scrollView,
                                                                      std::function<void()> actionRefresh);
    bool initWithFrame(CGRect frame) override;

    // 0 at rest, 1 while refreshing.
    uint64_t state() const { return state_; }
    void setState(uint64_t state) { state_ = state; }
    // "myCenterRefresh", (0, 0, 20, 20).
    const std::shared_ptr<UIImageView>& imageViewRefresh() const { return imageViewRefresh_; }
    void setImageViewRefresh(std::shared_ptr<UIImageView> view) { imageViewRefresh_ = std::move(view); }
    std::shared_ptr<UIScrollView> actionScrollView() const { return actionScrollView_.lock(); }
    void setActionScrollView(const std::shared_ptr<UIScrollView>& scrollView) { actionScrollView_ = scrollView; }
    const std::function<void()>& actionRefresh() const { return actionRefresh_; }
    void setActionRefresh(std::function<void()> action) { actionRefresh_ = std::move(action); }

    // Moves into sight, spins and runs the action.
    void beginHeaderRefresh();
    // Starts when the drag ends decelerating, at rest, pulled down by 64 pt or more.
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate);
    void startAnimation();
    // Fades out in 0.2 s, then stops and goes back above the screen.
    void stopAnimation();

private:
    uint64_t state_ = 0;
    std::shared_ptr<UIImageView> imageViewRefresh_;
    std::weak_ptr<UIScrollView> actionScrollView_;
    std::function<void()> actionRefresh_;

    void setBottom(double bottom);
};
