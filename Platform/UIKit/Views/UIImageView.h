#pragma once
// An image view: shows an image (or its highlighted image) placed by the
// content mode; a template image shows in the tint colour. A list of
// animation images can play in turn over a duration, on the run loop.
#include <memory>
#include <vector>

#include "NSTimer.h"
#include "UIImage.h"
#include "UIView.h"

class UIImageView : public UIView {
public:
    static std::shared_ptr<UIImageView> create(CGRect frame = CGRectZero);
    // Sized to the image.
    static std::shared_ptr<UIImageView> createWithImage(const UIImagePtr& image);
    ~UIImageView() override;
    bool initWithFrame(CGRect frame) override;

    const UIImagePtr& image() const { return image_; }
    void setImage(const UIImagePtr& image);
    const UIImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const UIImagePtr& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    const std::vector<UIImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<UIImagePtr> images);
    // Seconds for one pass; 0 means 1/30 s per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double duration) { animationDuration_ = duration; }
    // Passes to play; 0 repeats until stopped.
    int64_t animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int64_t count) { animationRepeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }

    // What shows now: the current animation frame, else the (highlighted) image.
    UIImagePtr displayedImage() const;

    void tintColorDidChange() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;

private:
    UIImagePtr image_;
    UIImagePtr highlightedImage_;
    bool highlighted_ = false;
    std::vector<UIImagePtr> animationImages_;
    double animationDuration_ = 0;
    int64_t animationRepeatCount_ = 0;
    std::shared_ptr<NSTimer> timer_;
    std::size_t frame_ = 0;
    int64_t passes_ = 0;

    void showNextFrame();
    void updateContents();
};
