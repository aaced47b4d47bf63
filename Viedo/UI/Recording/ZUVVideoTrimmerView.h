#pragma once
// The strip under the trim preview: thumbnails of the video, two handles
// with dark overlays outside the chosen range, borders along the range and
// a one-point tracker. Below 300 s the whole video spans the screen (the
// short layout); from 300 s on, `maxLength` seconds lie between the handles
// and the thumbnails scroll under them (the long layout). Every change of
// the range is told to the delegate in seconds.
//
// Main thread. Thumbnails are decoded by the image generator's worker and
// set, slot by slot, on the main queue.
#include <memory>
#include <vector>

#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIScrollView.h"
#include "UIScrollViewDelegate.h"
#include "ZUVThumbView.h"
#include "ZUVVideoTrimmerDelegate.h"

class ZUVVideoTrimmerView : public UIView, public UIScrollViewDelegate {
public:
    // The duration from which the long layout is used, and the shortest
    // range a handle move may leave; both fixed, whatever the settings say.
    static constexpr double kLongLayoutSeconds = 300;
    static constexpr double kShortestRange = 6;
    static constexpr double kSlotTimescale = 600;
    // No more thumbnail slots than this, whatever the video's length.
    static constexpr int kMostSlots = 1000;

    static std::shared_ptr<ZUVVideoTrimmerView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVVideoTrimmerView>([&](ZUVVideoTrimmerView& view) { return view.initWithFrame(frame); });
    }
    ~ZUVVideoTrimmerView() override;

    // Settings, given before resetSubviews; zero or null reads as the
    // default the getter answers.
    AVAssetPtr asset;
    UIColorPtr themeColor;
    UIImagePtr leftThumbImage;
    UIImagePtr rightThumbImage;
    void setMaxLength(double seconds) { maxLength_ = seconds; }
    void setMinLength(double seconds) { minLength_ = seconds; }
    void setThumbWidth(double points) { thumbWidth_ = points; }
    void setBorderWidth(double points) { borderWidth_ = points; }
    double maxLength() const { return maxLength_ > 0 ? maxLength_ : 300; }
    double minLength() const { return minLength_ > 0 ? minLength_ : 6; }
    double thumbWidth() const { return thumbWidth_ > 0 ? thumbWidth_ : 20; }
    double borderWidth() const { return borderWidth_ > 0 ? borderWidth_ : 2; }
    std::weak_ptr<ZUVVideoTrimmerDelegate> delegate;

    // Builds the strip anew for the current frame and asset, then tells the
    // delegate the initial range.
    void resetSubviews();
    void hideTracker(bool hidden);
    void seekToTime(double seconds);

    // Working state.
    double widthPerSecond() const { return widthPerSecond_; }
    double overlayWidth() const { return overlayWidth_; }
    double startTime() const { return startTime_; }
    double endTime() const { return endTime_; }
    // The video's length as the strip reads it (0 for an unreadable one).
    double duration() const { return duration_; }
    bool isLongLayout() const { return duration_ >= kLongLayoutSeconds; }

    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    std::shared_ptr<UIView> contentView() const { return contentView_.lock(); }
    std::shared_ptr<UIView> frameView() const { return frameView_.lock(); }
    std::shared_ptr<UIView> leftOverlayView() const { return leftOverlayView_.lock(); }
    std::shared_ptr<UIView> rightOverlayView() const { return rightOverlayView_.lock(); }
    std::shared_ptr<ZUVThumbView> leftThumbView() const { return leftThumbView_.lock(); }
    std::shared_ptr<ZUVThumbView> rightThumbView() const { return rightThumbView_.lock(); }
    std::shared_ptr<UIView> topBorder() const { return topBorder_.lock(); }
    std::shared_ptr<UIView> bottomBorder() const { return bottomBorder_.lock(); }
    std::shared_ptr<UIView> trackerView() const { return trackerView_.lock(); }
    // The thumbnail image views of the frame view, slot 0 first.
    std::vector<std::shared_ptr<UIImageView>> thumbnailViews() const;

    // The pans of the two overlays (also driven by tests).
    void moveLeftOverlayView(const NSObjectPtr& sender);
    void moveRightOverlayView(const NSObjectPtr& sender);
    // Whether handles with these centres would leave a range under 6 s.
    bool judgeMinLength(double leftCenter, double rightCenter) const;

    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    double screenWidth() const;
    // Lays the thumbnails of one layout; sets widthPerSecond and the
    // content view's width.
    void addFrames();
    void fillSlots(const CGImagePtr& first, const std::vector<CGRect>& slots, const std::vector<double>& times);
    void updateBorderFrames();
    void notifyDelegate();

    double maxLength_ = 0, minLength_ = 0, thumbWidth_ = 0, borderWidth_ = 0;
    double widthPerSecond_ = 0;
    double overlayWidth_ = 0;
    double startTime_ = 0, endTime_ = 0;
    double duration_ = 0;
    CGPoint leftStartPoint_{}, rightStartPoint_{};
    std::shared_ptr<AVAssetImageGenerator> imageGenerator_;

    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIView> contentView_;
    std::weak_ptr<UIView> frameView_;
    std::weak_ptr<UIView> leftOverlayView_, rightOverlayView_;
    std::weak_ptr<ZUVThumbView> leftThumbView_, rightThumbView_;
    std::weak_ptr<UIView> topBorder_, bottomBorder_, trackerView_;
};
