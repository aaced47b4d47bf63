#include "UIImageView.h"

std::shared_ptr<UIImageView> UIImageView::create(CGRect frame) {
    return createObject<UIImageView>([&](UIImageView& view) { return view.initWithFrame(frame); });
}

std::shared_ptr<UIImageView> UIImageView::createWithImage(const UIImagePtr& image) {
    CGSize size = image ? image->size() : CGSizeZero;
    auto view = create(CGRectMake(0, 0, size.width, size.height));
    if (view) view->setImage(image);
    return view;
}

UIImageView::~UIImageView() {
    if (timer_) timer_->invalidate();
}

bool UIImageView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setUserInteractionEnabled(false);
    setOpaque(false);
    return true;
}

void UIImageView::setImage(const UIImagePtr& image) {
    image_ = image;
    updateContents();
    invalidateIntrinsicContentSize();
}

void UIImageView::setHighlightedImage(const UIImagePtr& image) {
    highlightedImage_ = image;
    updateContents();
}

void UIImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateContents();
}

void UIImageView::setAnimationImages(std::vector<UIImagePtr> images) {
    std::erase(images, nullptr);
    animationImages_ = std::move(images);
    if (animationImages_.empty() && isAnimating()) stopAnimating();
}

void UIImageView::startAnimating() {
    if (animationImages_.empty() || isAnimating()) return;
    double perFrame = animationDuration_ > 0 ? animationDuration_ / animationImages_.size() : 1.0 / 30;
    frame_ = 0;
    passes_ = 0;
    std::weak_ptr<UIImageView> weakSelf = std::static_pointer_cast<UIImageView>(sharedView());
    timer_ = NSTimer::timerWithTimeInterval(
        perFrame,
        [weakSelf](const std::shared_ptr<NSTimer>&) {
            if (auto self = weakSelf.lock()) self->showNextFrame();
        },
        true);
    timer_->addToRunLoop(RunLoopMode::Common);  // keeps playing while a list scrolls
    updateContents();
}

void UIImageView::stopAnimating() {
    if (!timer_) return;
    timer_->invalidate();
    timer_ = nullptr;
    updateContents();
}

void UIImageView::showNextFrame() {
    if (++frame_ >= animationImages_.size()) {
        frame_ = 0;
        ++passes_;
        if (animationRepeatCount_ > 0 && passes_ >= animationRepeatCount_) {
            stopAnimating();
            return;
        }
    }
    updateContents();
}

UIImagePtr UIImageView::displayedImage() const {
    if (isAnimating() && frame_ < animationImages_.size()) return animationImages_[frame_];
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void UIImageView::updateContents() {
    auto shown = displayedImage();
    if (!shown) {
        layer()->setContents(nullptr);
        return;
    }
    if (shown->renderingMode() == UIImageRenderingModeAlwaysTemplate) shown = shown->imageWithTintColor(tintColor());
    layer()->setContents(shown->cgImage());
    layer()->setContentsScale(shown->scale());
}

void UIImageView::tintColorDidChange() {
    auto shown = displayedImage();
    if (shown && shown->renderingMode() == UIImageRenderingModeAlwaysTemplate) updateContents();
}

CGSize UIImageView::sizeThatFits(CGSize) const {
    return image_ ? image_->size() : CGSizeZero;
}

CGSize UIImageView::intrinsicContentSize() const {
    if (!image_) return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    return image_->size();
}
