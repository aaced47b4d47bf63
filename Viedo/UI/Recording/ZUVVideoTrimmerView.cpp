/*
 * Lays a video out as a strip of thumbnails and turns handle positions into seconds. resetSubviews
 * rebuilds it all: the duration picks the layout, addFrames sets the scale, and the overlays are
 * then sized from that scale. An accepted pan or a scroll ends in notifyDelegate, which works the
 * range out again from the overlay frames and the scroll offset. The view members are weak, since
 * the view tree owns the views.
 */
#include "ZUVVideoTrimmerView.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIPanGestureRecognizer.h"
#include "UIScreen.h"

namespace {

constexpr const char* kStripBackgroundHex = "212121";
constexpr const char* kStripTrackerHex = "e6453c";
// A length beyond this is no phone video: the strip reads it as this long,
// so no view grows without bound.
constexpr double kLongestDuration = 24 * 3600;

// A scale of 3 counts as retina too; the thumbnails then use 2 pixels a point, not 3.
bool stripIsRetina() { return UIScreen::mainScreen()->scale() > 1; }

void setStripCenterX(UIView& view, double x) { view.setCenter(CGPointMake(x, view.center().y)); }

}  // namespace

ZUVVideoTrimmerView::~ZUVVideoTrimmerView() {
    if (imageGenerator_) imageGenerator_->cancelAllCGImageGeneration();
}

double ZUVVideoTrimmerView::screenWidth() const { return UIScreen::mainScreen()->bounds().size.width; }

void ZUVVideoTrimmerView::resetSubviews() {
    setBackgroundColor(UIColor_Extend::colorWithHexString(kStripBackgroundHex));
    for (const auto& view : subviews()) view->removeFromSuperview();
    if (imageGenerator_) imageGenerator_->cancelAllCGImageGeneration();
    imageGenerator_ = nullptr;

    CMTime length = asset ? asset->duration() : kCMTimeZero;
    // An invalid or indefinite time reads as 0, and the negated test below also catches a NaN,
    // which duration_ <= 0 would let through.
    duration_ = CMTIME_IS_NUMERIC(length) ? CMTimeGetSeconds(length) : 0;
    if (!(duration_ > 0)) duration_ = 0;
    duration_ = std::min(duration_, kLongestDuration);

    double W = bounds().size.width, H = bounds().size.height;
    auto scroll = UIScrollView::create(CGRectMake(0, 0, W, H));
    scroll->setBackgroundColor(UIColor_Extend::colorWithHexString(kStripBackgroundHex));
    scroll->showsHorizontalScrollIndicator = false;
    scroll->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    addSubview(scroll);
    scrollView_ = scroll;
    auto content = UIView::create(CGRectMake(0, 0, W, H));
    content->setBackgroundColor(UIColor_Extend::colorWithHexString(kStripBackgroundHex));
    scroll->addSubview(content);
    scroll->setContentSize(content->frame().size);
    contentView_ = content;
    auto frames = UIView::create(CGRectMake(0, 0, screenWidth(), H));
    frames->setBackgroundColor(UIColor_Extend::colorWithHexString(kStripBackgroundHex));
    frames->setClipsToBounds(true);
    content->addSubview(frames);
    frameView_ = frames;

    addFrames();
    // Taken again because addFrames has changed the content's width, and with it how far the strip
    // scrolls.
    scroll->setContentSize(content->frame().size);

    auto top = UIView::create(CGRectZero), bottom = UIView::create(CGRectZero);
    top->setBackgroundColor(themeColor);
    bottom->setBackgroundColor(themeColor);
    addSubview(top);
    addSubview(bottom);
    topBorder_ = top;
    bottomBorder_ = bottom;

    // An overlay is as wide as the strip less the shortest range. With 320 points, 600 s and the
    // default settings, widthPerSecond_ is 560 / 600 = 0.933 and w = 320 - 6 * 0.933 = 314.4.
    double w = overlayWidth_ = W - minLength() * widthPerSecond_;
    double thumb = thumbWidth();
    auto leftOverlay = UIView::create(CGRectMake(thumb - w, 0, w, H));
    leftOverlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    auto leftThumb = leftThumbImage ? ZUVThumbView::create(CGRectMake(w - thumb, 0, thumb, H), leftThumbImage)
                                    : ZUVThumbView::createWithColor(CGRectMake(w - thumb, 0, thumb, H), themeColor, false);
    leftThumb->setClipsToBounds(true);
    leftOverlay->addSubview(leftThumb);
    leftThumbView_ = leftThumb;

    auto tracker = UIView::create(CGRectMake(thumb, 0, 1, H));
    tracker->setBackgroundColor(UIColor_Extend::colorWithHexString(kStripTrackerHex));
    tracker->layer()->setCornerRadius(2);
    addSubview(tracker);
    trackerView_ = tracker;

    // Thumbnails narrower than the strip put the right handle at their end; otherwise it starts
    // one handle's width before the strip's edge.
    double rightX = frames->frame().size.width < W ? CGRectGetMaxX(frames->frame()) : W - thumb;
    auto rightOverlay = UIView::create(CGRectMake(rightX, 0, w, H));
    rightOverlay->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    auto rightThumb = rightThumbImage ? ZUVThumbView::create(CGRectMake(0, 0, thumb, H), rightThumbImage)
                                      : ZUVThumbView::createWithColor(CGRectMake(0, 0, thumb, H), themeColor, true);
    rightThumb->setClipsToBounds(true);
    rightOverlay->addSubview(rightThumb);
    rightThumbView_ = rightThumb;

    // Added last, so the overlays lie above the borders and the tracker and their pans get the
    // touch.
    addSubview(leftOverlay);
    addSubview(rightOverlay);
    leftOverlayView_ = leftOverlay;
    rightOverlayView_ = rightOverlay;
    auto self = shared_from_this();
    leftOverlay->addGestureRecognizer(UIPanGestureRecognizer::create(self, "moveLeftOverlayView:"));
    rightOverlay->addGestureRecognizer(UIPanGestureRecognizer::create(self, "moveRightOverlayView:"));

    updateBorderFrames();
    notifyDelegate();
}

// Below 300 s ten equal slots share the screen; from there on the slots keep the picture's width
// and their number grows with D. Slot 0 is the first picture, so both loops start at 1.
void ZUVVideoTrimmerView::addFrames() {
    auto frames = frameView();
    auto content = contentView();
    double S = screenWidth(), H = frames->frame().size.height, W = bounds().size.width, D = duration_;
    double pixels = stripIsRetina() ? 2 : 1;

    CGImagePtr first;
    imageGenerator_ = asset ? AVAssetImageGenerator::create(asset) : nullptr;
    if (imageGenerator_ && D > 0) {
        imageGenerator_->appliesPreferredTrackTransform = true;
        imageGenerator_->maximumSize = CGSizeMake(S * pixels, H * pixels);
        // Decoded synchronously, because its width sets the slot width of the long layout and it
        // fills the other slots until their pictures arrive.
        first = imageGenerator_->copyCGImageAtTime(kCMTimeZero, nullptr, nullptr);
    }
    double firstWidth = first ? first->width() / pixels : 0;
    double firstHeight = first ? first->height() / pixels : H;

    std::vector<CGRect> slots;
    std::vector<double> times;
    if (D <= 0) {
        // Nothing to show and nothing to choose: every move is refused.
        widthPerSecond_ = 0;
    } else if (D < kLongLayoutSeconds) {
        double s = S / 10;
        widthPerSecond_ = s / D;
        content->setFrame(CGRectMake(0, 0, W, content->frame().size.height));
        for (int i = 1; i < 10; ++i) {
            slots.push_back(CGRectMake(s * i, 0, s, firstHeight));
            times.push_back(D / 10 * i);
        }
    } else {
        double u = W - 2 * thumbWidth();
        // The room between the handles stands for maxLength seconds: with u = 280 and maxLength
        // 300, a video of 600 s takes F = 560 points.
        double F = u * D / maxLength();
        frames->setFrame(CGRectMake(0, 0, F, H));
        // The half second lets 300.4 s count as fitting; the content is then 280 + 30 = 310
        // points, less than a 320-point strip, so there is nothing to scroll.
        double contentWidth = D <= maxLength() + 0.5 ? u + 30 : F;
        content->setFrame(CGRectMake(0, 0, contentWidth, content->frame().size.height));
        widthPerSecond_ = F / D;
        // Without a first picture a slot is as wide as the strip is high.
        double p = firstWidth > 0 ? firstWidth : H;
        // The pictures needed to fill u, scaled by D / maxLength, plus one. With p = 30: trunc(280
        // / 30 + 1) = 10, then 10 * 600 / 300 + 1 = 21 slots. They reach 630 points, and the frame
        // view clips them at 560.
        double count = std::trunc(std::trunc(u / p + 1) * D / maxLength() + 1);
        // Capped while still a double, since casting a value beyond int's range is undefined.
        int N = static_cast<int>(std::min<double>(count, kMostSlots));
        if (N >= 2) {
            double step = D / N;
            for (int i = 1; i < N; ++i) {
                slots.push_back(CGRectMake(p * i, 0, i == N - 1 ? p - 6 : p, firstHeight));
                times.push_back(step * i);
            }
        }
    }
    if (first) {
        auto view = UIImageView::createWithImage(UIImage::imageWithCGImage(first, pixels));
        view->setFrame(CGRectMake(0, 0, firstWidth, firstHeight));
        frames->addSubview(view);
    }
    // Without a first picture the slots are not laid out and no further decodes are requested.
    if (first) fillSlots(first, slots, times);
}

// Slots and times must have the same length and order, because a decoded picture is matched to its
// slot only by counting the reports.
void ZUVVideoTrimmerView::fillSlots(const CGImagePtr& first, const std::vector<CGRect>& slots,
                                    const std::vector<double>& times) {
    double pixels = stripIsRetina() ? 2 : 1;
    auto frames = frameView();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto view = UIImageView::createWithImage(UIImage::imageWithCGImage(first, pixels));
        view->setFrame(slots[i]);
        // Tags start at 1, since 0 is the default tag and viewWithTag would find the frame view
        // itself.
        view->setTag(static_cast<int64_t>(i + 1));
        frames->addSubview(view);
    }
    std::vector<CMTime> requested;
    for (double t : times) requested.push_back(CMTimeMakeWithSeconds(t, static_cast<std::int32_t>(kSlotTimescale)));
    if (requested.empty()) return;
    auto slotOfTime = std::make_shared<std::size_t>(0);
    std::weak_ptr<UIView> weakFrames = frames;
    imageGenerator_->generateCGImagesAsynchronouslyForTimes(
        requested, [weakFrames, slotOfTime, pixels](CMTime, const CGImagePtr& image, CMTime, AVAssetImageGeneratorResult,
                                                    const std::shared_ptr<NSError>&) {
            // Counted before the checks, so a failed decode still uses up its tag: if the third
            // fails, slot 3 keeps the first picture and the fourth still reaches slot 4.
            int64_t tag = static_cast<int64_t>(++*slotOfTime);
            auto frames = weakFrames.lock();
            if (!frames || !image) return;
            if (auto view = std::dynamic_pointer_cast<UIImageView>(frames->viewWithTag(tag)))
                view->setImage(UIImage::imageWithCGImage(image, pixels));
        });
}

std::vector<std::shared_ptr<UIImageView>> ZUVVideoTrimmerView::thumbnailViews() const {
    std::vector<std::shared_ptr<UIImageView>> views;
    if (auto frames = frameView())
        for (const auto& view : frames->subviews())
            if (auto image = std::dynamic_pointer_cast<UIImageView>(view)) views.push_back(image);
    return views;
}

void ZUVVideoTrimmerView::hideTracker(bool hidden) {
    if (auto tracker = trackerView()) tracker->setHidden(hidden);
}

// Inverse of the long layout's reading in notifyDelegate: at 0.933 points a second, 60 s lie at 56
// + 20 = 76, or at 48 once scrolled by 28.
void ZUVVideoTrimmerView::seekToTime(double seconds) {
    auto tracker = trackerView();
    auto scroll = scrollView();
    if (!tracker || !scroll) return;
    CGRect frame = tracker->frame();
    frame.origin.x = widthPerSecond_ * seconds + thumbWidth() - scroll->contentOffset().x;
    tracker->setFrame(frame);
}

// Takes proposed centres, so a move can be refused before a view changes. It measures between the
// handles' outer edges against the screen: for 60 s on 320 points, 32 points make the 6 s minimum.
// A duration of 0 gives 0 < 6 and so refuses each move.
bool ZUVVideoTrimmerView::judgeMinLength(double leftCenter, double rightCenter) const {
    auto left = leftOverlayView();
    auto right = rightOverlayView();
    if (!left || !right) return true;
    double S = screenWidth(), D = duration_, w = overlayWidth_;
    double start = D * (leftCenter - left->frame().size.width / 2 - thumbWidth() + w) / S;
    double end = D * (rightCenter - right->frame().size.width / 2 + rightThumbView()->frame().size.width) / S;
    Log::debug("endT-startT:{:f}", end - start);
    return end - start < kShortestRange;
}

// Touches are measured in the strip, because the overlay itself moves under the finger. Each step
// adds the whole points since the last accepted touch, so 3.7 counts as 3, then clamps and checks
// the result.
void ZUVVideoTrimmerView::moveLeftOverlayView(const NSObjectPtr& sender) {
    auto pan = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    auto left = leftOverlayView();
    auto right = rightOverlayView();
    if (!pan || !left || !right) return;
    CGPoint touch = pan->locationInView(std::static_pointer_cast<UIView>(shared_from_this()));
    double w = overlayWidth_, thumb = thumbWidth();
    switch (pan->state()) {
    case UIGestureRecognizerStateBegan:
        leftStartPoint_ = touch;
        break;
    case UIGestureRecognizerStateChanged: {
        if (left->frame().origin.x - thumb + w < 0) return;
        double c = left->center().x + std::trunc(touch.x - leftStartPoint_.x);
        double limit = right->frame().origin.x - minLength() * widthPerSecond_;
        // c is the centre, so thumb - w / 2 puts the overlay's right edge at thumb, where
        // resetSubviews first placed it.
        if (c - w / 2 < thumb - w) c = thumb - w / 2;
        else if (c + w / 2 > limit) c = limit - w / 2;
        // A refused step returns without storing the touch, so the next one is measured from the
        // last accepted point.
        if (judgeMinLength(c, right->center().x)) return;
        setStripCenterX(*left, c);
        leftStartPoint_ = touch;
        updateBorderFrames();
        notifyDelegate();
        break;
    }
    default:
        break;
    }
}

void ZUVVideoTrimmerView::moveRightOverlayView(const NSObjectPtr& sender) {
    auto pan = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    auto left = leftOverlayView();
    auto right = rightOverlayView();
    auto frames = frameView();
    if (!pan || !left || !right || !frames) return;
    CGPoint touch = pan->locationInView(std::static_pointer_cast<UIView>(shared_from_this()));
    double w = right->frame().size.width, thumb = thumbWidth();
    switch (pan->state()) {
    case UIGestureRecognizerStateBegan:
        rightStartPoint_ = touch;
        break;
    case UIGestureRecognizerStateChanged: {
        double c = right->center().x + std::trunc(touch.x - rightStartPoint_.x);
        // Keeps the handle's outer edge on the screen: at 320 points its left edge gets no further
        // than 300, even where upper is 320.
        if (c - w / 2 + rightThumbView()->frame().size.width > screenWidth()) return;
        double lower = CGRectGetMaxX(left->frame()) + minLength() * widthPerSecond_;
        double upper = duration_ <= maxLength() + 0.5 ? CGRectGetMaxX(frames->frame()) : bounds().size.width - thumb;
        if (c - w / 2 < lower) c = lower + w / 2;
        else if (c - w / 2 > upper) c = upper + w / 2;
        if (judgeMinLength(left->center().x, c)) return;
        setStripCenterX(*right, c);
        rightStartPoint_ = touch;
        updateBorderFrames();
        notifyDelegate();
        break;
    }
    default:
        break;
    }
}

// A video that fits whole has nowhere to scroll, so the strip glides back; a report at offset zero
// starts no animation. The range is told either way, since the long layout adds the offset to it.
void ZUVVideoTrimmerView::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (duration_ <= maxLength() + 0.5 && (scrollView->contentOffset().x != 0 || scrollView->contentOffset().y != 0)) {
        std::weak_ptr<UIScrollView> weakScroll = scrollView;
        UIView::animateWithDuration(0.3, [weakScroll] {
            if (auto scroll = weakScroll.lock()) scroll->setContentOffset(CGPointZero);
        });
    }
    notifyDelegate();
}

void ZUVVideoTrimmerView::updateBorderFrames() {
    auto left = leftOverlayView();
    auto right = rightOverlayView();
    auto top = topBorder();
    auto bottom = bottomBorder();
    if (!left || !right || !top || !bottom) return;
    double b = borderWidth(), H = bounds().size.height;
    double x = CGRectGetMaxX(left->frame()), width = right->frame().origin.x - x;
    top->setFrame(CGRectMake(x, 0, width, b));
    bottom->setFrame(CGRectMake(x, H - b, width, b));
}

void ZUVVideoTrimmerView::notifyDelegate() {
    auto left = leftOverlayView();
    auto right = rightOverlayView();
    auto scroll = scrollView();
    if (!left || !right || !scroll) return;
    double thumb = thumbWidth(), D = duration_;
    double start, end;
    // The short layout measures the handles' outer edges against the screen: for 60 s on 320
    // points, a left overlay ending at 52 gives 60 * (52 - 20) / 320 = 6 s. A duration of 0 comes
    // here too, reporting 0 to 0 without dividing by a zero widthPerSecond_.
    if (!isLongLayout()) {
        double S = screenWidth();
        start = D * (CGRectGetMaxX(left->frame()) - thumb) / S;
        end = D * (right->frame().origin.x + rightThumbView()->frame().size.width) / S;
    } else {
        double offset = scroll->contentOffset().x;
        // The offset shifts both ends: scrolled by 28 points at 0.933 a second, a range of 0 to
        // 300 s becomes 30 to 330 s.
        start = (CGRectGetMaxX(left->frame()) - thumb + offset) / widthPerSecond_;
        // Must run before startTime_ is stored: the comparison with the last start leaves the
        // tracker alone when only the right handle moved. Otherwise it lands on the left handle's
        // inner edge.
        if (auto tracker = trackerView(); tracker && !tracker->isHidden() && start != startTime_) seekToTime(start);
        startTime_ = start;
        endTime_ = (right->frame().origin.x - thumb + offset) / widthPerSecond_;
        start = startTime_;
        end = endTime_;
    }
    if (auto target = delegate.lock()) target->didChangeLeftPosition(*this, start, end);
}

// The names must match those given to the pan recognizers in resetSubviews; other names go on to
// UIView.
bool ZUVVideoTrimmerView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoTrimmerView> actions{
        {"moveLeftOverlayView:", &ZUVVideoTrimmerView::moveLeftOverlayView},
        {"moveRightOverlayView:", &ZUVVideoTrimmerView::moveRightOverlayView},
    };
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
