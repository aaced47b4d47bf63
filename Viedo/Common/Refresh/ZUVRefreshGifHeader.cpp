#include "Common/Refresh/ZUVRefreshGifHeader.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DispatchQueue.h"
#include "UIScreen.h"

namespace {

constexpr double kGifFramesTop = 20;
constexpr double kGifFramesHeight = 50;
constexpr double kGifStripWidth = 50;
constexpr double kGifSecondsPerImage = 0.1;
// Pull fractions at which the pull frames start to advance: 60 pt (50 pt
// with appearWithMovePosition) of the 70-pt header.
constexpr double kGifFramesStart = 6.0 / 7;
constexpr double kGifFramesStartMoving = 5.0 / 7;

}  // namespace

bool ZUVRefreshGifHeader::initWithFrame(CGRect frame) {
    if (!RefreshHeader::initWithFrame(frame)) return false;
    CGRect sized = this->frame();
    sized.size.height = kHeight;
    setFrame(sized);
    UIView::setBackgroundColor(UIColor::clearColor());
    return true;
}

std::shared_ptr<UIView> ZUVRefreshGifHeader::bottomView() {
    if (!bottomView_) {
        bottomView_ = UIView::create();
        bottomView_->setClipsToBounds(true);
        bottomView_->setBackgroundColor(UIColor::clearColor());
        bottomView_->addSubview(imageViewGif());
        bottomView_->addSubview(imageViewScale());
        bottomView_->addSubview(labelDesc());
    }
    return bottomView_;
}

std::shared_ptr<UIImageView> ZUVRefreshGifHeader::imageViewGif() {
    if (!imageViewGif_) {
        imageViewGif_ = UIImageView::create();
        imageViewGif_->setBackgroundColor(UIColor::clearColor());
        imageViewGif_->setContentMode(UIViewContentModeBottom);
    }
    return imageViewGif_;
}

std::shared_ptr<UIImageView> ZUVRefreshGifHeader::imageViewScale() {
    if (!imageViewScale_) {
        imageViewScale_ = UIImageView::create();
        imageViewScale_->setImage(UIImage::imageNamed("load_scale"));
    }
    return imageViewScale_;
}

std::shared_ptr<UILabel> ZUVRefreshGifHeader::labelDesc() {
    if (!labelDesc_) {
        labelDesc_ = UILabel::create();
        labelDesc_->setFont(MakeSystemFont(15));
        labelDesc_->setTextColor(UIColor::whiteColor());
        labelDesc_->setBackgroundColor(UIColor::clearColor());
        labelDesc_->setTextAlignment(NSTextAlignmentCenter);
        labelDesc_->setText("");
        labelDesc_->setAlpha(0);
    }
    return labelDesc_;
}

void ZUVRefreshGifHeader::setImagesDuration(const std::vector<UIImagePtr>& images, double duration,
                                            RefreshState state) {
    if (images.empty()) return;
    stateImages_[state] = images;
    stateDurations_[state] = duration;
    double firstHeight = images.front() ? images.front()->size().height : 0;
    if (firstHeight > bounds().size.height) {
        CGRect frame = this->frame();
        frame.size.height = firstHeight;
        setFrame(frame);
    }
}

void ZUVRefreshGifHeader::setImagesForState(const std::vector<UIImagePtr>& images, RefreshState state) {
    setImagesDuration(images, kGifSecondsPerImage * static_cast<double>(images.size()), state);
}

void ZUVRefreshGifHeader::setColorBg(const UIColorPtr& color) {
    colorBg_ = color;
    UIView::setBackgroundColor(color);
    imageViewGif()->setBackgroundColor(color);
}

void ZUVRefreshGifHeader::prepare() {
    RefreshHeader::prepare();
    addSubview(bottomView());
}

void ZUVRefreshGifHeader::placeSubviews() {
    RefreshHeader::placeSubviews();
    placeBottomView();
}

void ZUVRefreshGifHeader::scrollViewContentOffsetDidChange(CGPoint oldOffset, CGPoint newOffset) {
    RefreshHeader::scrollViewContentOffsetDidChange(oldOffset, newOffset);
    placeBottomView();
}

void ZUVRefreshGifHeader::placeBottomView() {
    auto scrollView = this->scrollView();
    if (!scrollView) return;
    double y = scrollView->contentOffset().y;
    CGRect bounds = this->bounds();
    double height = bounds.size.height;
    CGRect frame;
    if (appearWithMovePosition) {
        frame = CGRectMake(bounds.origin.x, y < -kHeight ? y + kHeight : 0, bounds.size.width, std::max(-y, kHeight));
    } else {
        // Exactly the part above the content's top that is on screen.
        frame = CGRectMake(bounds.origin.x, y + height, bounds.size.width, std::max(0.0, -y));
    }
    auto container = bottomView();
    container->setFrame(frame);
    container->setAlpha(y > 0 ? 0 : 1);
    double width = frame.size.width;
    imageViewGif()->setFrame(CGRectMake(0, kGifFramesTop, width, kGifFramesHeight));
    imageViewScale()->setFrame(CGRectMake(width / 2 - kGifStripWidth / 2, kGifFramesTop + kGifFramesHeight, kGifStripWidth,
                                          UIScreen::mainScreen()->bounds().size.height));
    labelDesc()->setFrame(CGRectMake(0, 0, width, frame.size.height));
}

void ZUVRefreshGifHeader::setPullingPercent(double percent) {
    RefreshHeader::setPullingPercent(percent);
    showPullFrame();
}

void ZUVRefreshGifHeader::showPullFrame() {
    auto found = stateImages_.find(RefreshStateIdle);
    if (state() != RefreshStateIdle || found == stateImages_.end() || found->second.empty()) return;
    const auto& images = found->second;
    auto gif = imageViewGif();
    gif->stopAnimating();
    double start = appearWithMovePosition ? kGifFramesStartMoving : kGifFramesStart;
    double count = static_cast<double>(images.size());
    double position = count * (pullingPercent() - start) / (1 - start);
    std::size_t index = 0;
    if (position >= count) {
        index = images.size() - 1;
    } else if (position > 0) {
        index = static_cast<std::size_t>(position);
    }
    gif->setImage(images[index]);
}

void ZUVRefreshGifHeader::setState(RefreshState state) {
    if (state == this->state()) return;
    RefreshHeader::setState(state);
    if (state != RefreshStatePulling && state != RefreshStateRefreshing) return;
    auto found = stateImages_.find(state);
    if (found == stateImages_.end() || found->second.empty()) return;
    const auto& images = found->second;
    auto gif = imageViewGif();
    gif->stopAnimating();
    if (images.size() == 1) {
        gif->setImage(images.front());
        return;
    }
    gif->setAnimationImages(images);
    gif->setAnimationDuration(stateDurations_[state]);
    if (state == RefreshStateRefreshing) gif->startAnimating();
}

void ZUVRefreshGifHeader::endRefreshingText(const std::optional<std::string>& text) {
    labelDesc()->setText(NSNull_m::replaceNull(text, ""));
    endRefreshing();
}

void ZUVRefreshGifHeader::endRefreshing() {
    labelDesc()->setAlpha(1);
    // The delays keep the header alive until they have run.
    auto self = std::static_pointer_cast<ZUVRefreshGifHeader>(sharedView());
    DispatchQueue::main()->after(kResultTextDelay, [self] {
        if (self->typeDismiss == 0) {
            UIView::animateWithDuration(
                kResultTextFade, [self] { self->labelDesc()->setAlpha(0); },
                [self](bool) { self->setState(RefreshStateIdle); });
            return;
        }
        self->setState(RefreshStateIdle);
        DispatchQueue::main()->after(kQuickDismissTextDelay, [self] { self->labelDesc()->setAlpha(0); });
    });
}
