#include "Common/Refresh/ZUVRefreshHeader.h"

#include <algorithm>

#include "Common/Refresh/ZUVRefreshSpinner.h"

namespace {

constexpr const char* kHeaderSpinnerKey = "zuvrefreshheader";
constexpr double kChevronWidth = 12;
constexpr double kChevronHeight = 6;
constexpr double kHeaderSpinnerSize = 20;
// From this pull fraction on every chevron is full.
constexpr double kAllChevronsShownAt = 1.0;

std::shared_ptr<UIImageView> lazyHeaderImageView(std::shared_ptr<UIImageView>& slot, const char* imageName) {
    if (!slot) {
        slot = UIImageView::create();
        slot->setImage(UIImage::imageNamed(imageName));
    }
    return slot;
}

}  // namespace

std::shared_ptr<UIImageView> ZUVRefreshHeader::imageViewLoad() {
    return lazyHeaderImageView(imageViewLoad_, "refresh_load");
}

std::shared_ptr<UIImageView> ZUVRefreshHeader::imageViewTop() {
    return lazyHeaderImageView(imageViewTop_, "refresh_direction");
}

std::shared_ptr<UIImageView> ZUVRefreshHeader::imageViewMiddle() {
    return lazyHeaderImageView(imageViewMiddle_, "refresh_direction");
}

std::shared_ptr<UIImageView> ZUVRefreshHeader::imageViewBottom() {
    return lazyHeaderImageView(imageViewBottom_, "refresh_direction");
}

CGRect ZUVRefreshHeader::frameSize(double width, double height, double topY) const {
    return CGRectMake(bounds().size.width / 2 - width / 2, topY, width, height);
}

void ZUVRefreshHeader::prepare() {
    RefreshHeader::prepare();
    addSubview(imageViewLoad());
    addSubview(imageViewTop());
    addSubview(imageViewMiddle());
    addSubview(imageViewBottom());
}

void ZUVRefreshHeader::placeSubviews() {
    RefreshHeader::placeSubviews();
    CGSize size = bounds().size;
    imageViewLoad()->setFrame(CGRectMake(size.width / 2 - kHeaderSpinnerSize / 2, size.height / 2 - kHeaderSpinnerSize / 2,
                                         kHeaderSpinnerSize, kHeaderSpinnerSize));
    placeChevrons();
}

void ZUVRefreshHeader::placeChevrons() {
    ChevronSteps steps = chevronSteps();
    double row = steps.rowFactor * bounds().size.height;
    double topY = row - 11;
    double middleY = row - 3;
    double bottomY = row + 5;
    double percent = pullingPercent();
    double f = percent - steps.start;
    double s = steps.step;
    auto top = imageViewTop();
    auto middle = imageViewMiddle();
    auto bottom = imageViewBottom();
    auto grown = [&](double g, double y) {
        return frameSize(kChevronWidth * g, kChevronHeight * g, y);
    };
    if (percent >= kAllChevronsShownAt) {
        // Alphas stay: while refreshing the fraction is held at 1 and the chevrons stay hidden.
        top->setFrame(grown(1, topY));
        middle->setFrame(grown(1, middleY));
        bottom->setFrame(grown(1, bottomY));
    } else if (f <= s) {
        // Below the start nothing shows (a shrunk, transparent bottom chevron).
        double g = std::max(0.0, f / s);
        top->setFrame(grown(0, topY));
        middle->setFrame(grown(0, middleY));
        bottom->setFrame(grown(g, bottomY));
        top->setAlpha(0);
        middle->setAlpha(0);
        bottom->setAlpha(g);
    } else if (f <= 2 * s) {
        double g = (f - s) / s;
        top->setFrame(grown(0, topY));
        middle->setFrame(grown(g, middleY));
        bottom->setFrame(grown(1, bottomY));
        top->setAlpha(0);
        middle->setAlpha(g);
        bottom->setAlpha(1);
    } else {
        double g = (f - 2 * s) / s;
        top->setFrame(grown(g, topY));
        middle->setFrame(grown(1, middleY));
        bottom->setFrame(grown(1, bottomY));
        top->setAlpha(g);
        middle->setAlpha(1);
        bottom->setAlpha(1);
    }
}

void ZUVRefreshHeader::setPullingPercent(double percent) {
    RefreshHeader::setPullingPercent(percent);
    setNeedsLayout();
}

void ZUVRefreshHeader::setState(RefreshState state) {
    if (state == this->state()) return;
    RefreshHeader::setState(state);
    if (state == RefreshStateIdle) {
        imageViewLoad()->setAlpha(0);
        for (const auto& chevron : {imageViewTop(), imageViewMiddle(), imageViewBottom()}) chevron->setAlpha(1);
        setIdleLooksAlpha(1);
        endAnimation();
    } else if (state == RefreshStateRefreshing) {
        imageViewLoad()->setAlpha(1);
        for (const auto& chevron : {imageViewTop(), imageViewMiddle(), imageViewBottom()}) chevron->setAlpha(0);
        setIdleLooksAlpha(0);
        startAnimation();
    } else {
        endAnimation();
    }
}

void ZUVRefreshHeader::startAnimation() {
    ZUVRefreshSpinner::start(*imageViewLoad()->layer(), ZUVRefreshSpinner::kListTurnDuration, kHeaderSpinnerKey);
}

void ZUVRefreshHeader::endAnimation() {
    ZUVRefreshSpinner::stop(*imageViewLoad()->layer());
}
