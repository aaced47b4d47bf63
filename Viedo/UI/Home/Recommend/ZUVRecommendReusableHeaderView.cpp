/*
 * Builds a section header once and then refills it for each section it is given. initWithFrame
 * lays out the mark and title, then the change button, then the more button; setItem later fills
 * in the name, the turning icon and the visibility of the more button. The order of building
 * matters, because the change button is constrained to the title's right edge. setItem,
 * startAnimation and endAnimation use the subviews without checking them, so they need a finished
 * initWithFrame.
 */
#include "UI/Home/Recommend/ZUVRecommendReusableHeaderView.h"

#include <algorithm>

#include "Common/Refresh/ZUVRefreshSpinner.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Home/Model/ZUVHomeSort.h"

namespace {
constexpr double kTurnDuration = 1.0;
}  // namespace

std::shared_ptr<ZUVRecommendReusableHeaderView> ZUVRecommendReusableHeaderView::create(CGRect frame) {
    return createObject<ZUVRecommendReusableHeaderView>(
        [&](ZUVRecommendReusableHeaderView& view) { return view.initWithFrame(frame); });
}

// A scaled value of 40 gives 44, 47 stays 47 and 56 gives 50. The more button's icon and label
// take their height from here too, so they follow any change of these limits.
double ZUVRecommendReusableHeaderView::heightHeader() {
    return std::clamp(ZUVCommonDefine::changeHeight(50), 44.0, 50.0);
}

bool ZUVRecommendReusableHeaderView::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    auto self = sharedView();
    setBackgroundColor(UIColor::clearColor());

    viewTitleSep = UIView::create();
    viewTitleSep->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    addSubview(viewTitleSep);
    viewTitleSep->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self).offset(6);
        make.centerY.equalTo(self);
        make.size.equalTo(CGSizeMake(2, 16));
    });

    labelTitle = UILabel::create();
    labelTitle->setFont(MakeSystemFont(16));
    labelTitle->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    addSubview(labelTitle);
    // The title has no fixed width: it grows with the name until its right edge is 185 points from
    // the header's. Of those 185 the change button takes a gap of 10 and its width of 60, which
    // leaves 115 for the right end. Widening that button or its gap means raising the 185 as well.
    labelTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(viewTitleSep->mas_right()).offset(5);
        (make.top | make.bottom).equalTo(self);
        make.right.lessThanOrEqualTo(self).offset(-185);
    });

    buildChangeButton();
    buildMoreButton(heightHeader());
    return true;
}

// Needs labelTitle in place, since the button sits 10 points after the title and moves with the
// length of the name.
void ZUVRecommendReusableHeaderView::buildChangeButton() {
    buttonChange = UIButton::buttonWithType(UIButtonTypeCustom);
    addSubview(buttonChange);
    buttonChange->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(labelTitle->mas_right()).offset(10);
        make.centerY.equalTo(sharedView());
        make.size.equalTo(CGSizeMake(60, 40));
    });

    // The rounded frame passes touches on to the button under it.
    auto frameView = UIView::create();
    // With interaction left on, the frame would be hit first, and taps on the icon or text would
    // not reach buttonChange, which it covers from side to side.
    frameView->setUserInteractionEnabled(false);
    frameView->setBackgroundColor(UIColor::clearColor());
    frameView->layer()->setCornerRadius(10);
    frameView->layer()->setBorderWidth(0.5);
    frameView->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xD9D9D9));
    frameView->setClipsToBounds(true);
    buttonChange->addSubview(frameView);
    frameView->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.centerY).equalTo(buttonChange);
        // The visible frame is 20 points high inside a button of 40, so a tap up to 10 points
        // above or below the frame still counts.
        make.height.equalTo(20);
    });

    imageViewChange = UIImageView::create();
    imageViewChange->setImage(UIImage::imageNamed("recommend_change"));
    frameView->addSubview(imageViewChange);
    imageViewChange->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(frameView).offset(6);
        make.centerY.equalTo(frameView);
        make.size.equalTo(CGSizeMake(12, 12));
    });

    labelChange = UILabel::create();
    labelChange->setText("换一批");
    labelChange->setFont(MakeSystemFont(11));
    labelChange->setTextColor(UIColor_Extend::colorWithRGBHex(0x666666));
    labelChange->setTextAlignment(NSTextAlignmentCenter);
    frameView->addSubview(labelChange);
    labelChange->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(imageViewChange->mas_right());
        make.right.equalTo(frameView).offset(-4);
        (make.top | make.bottom).equalTo(frameView);
    });
}

// Lays the button out from right to left: the icon is pinned 6 points from the edge and the label
// ends 3 points before the icon. The icon therefore has to be built before the label.
void ZUVRecommendReusableHeaderView::buildMoreButton(double height) {
    buttonMore = UIButton::buttonWithType(UIButtonTypeCustom);
    addSubview(buttonMore);
    buttonMore->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom | make.right).equalTo(sharedView());
        make.width.equalTo(120);
    });

    imageViewButton = UIImageView::create();
    imageViewButton->setImage(UIImage::imageNamed("home_follow_direction"));
    // The icon view is 10 points wide but as tall as the header; centring draws the picture at its
    // own size instead of stretching it to that shape.
    imageViewButton->setContentMode(UIViewContentModeCenter);
    buttonMore->addSubview(imageViewButton);
    imageViewButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(buttonMore).offset(-6);
        make.centerY.equalTo(buttonMore);
        make.size.equalTo(CGSizeMake(10, height));
    });

    labelButton = UILabel::create();
    labelButton->setText("更多");
    labelButton->setFont(MakeSystemFont(14));
    labelButton->setTextColor(UIColor_Extend::colorWithRGBHex(0x808080));
    buttonMore->addSubview(labelButton);
    labelButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(imageViewButton->mas_left()).offset(-3);
        make.centerY.equalTo(buttonMore);
        make.height.equalTo(height);
    });
}

void ZUVRecommendReusableHeaderView::setItem(const NSObjectPtr& object) {
    auto section = std::dynamic_pointer_cast<ZUVHomeSort>(object);
    // A failed cast returns before anything is touched, so item() still gives the former section
    // along with its title and animation.
    if (!section) return;
    item_ = section;

    // A header taken over from another section may still be turning, so the turn is stopped first
    // and started again only if this section is fetching. Without the stop, an idle section could
    // show a moving icon.
    endAnimation();
    if (section->isRefreshingMore) startAnimation();
    labelTitle->setText(section->name);

    // Today's picks has no page of its own on a pad, nor while the server
    // switches it off.
    bool hideMore = section->isTodayFeatured &&
                    (ZUVCommonDefine::isPad() || !ZUVDataManager::sharedDataManager()->showMoreDayRecommend());
    // Set in both directions on each call, so a header that hid the button for one section shows
    // it again for the next. Only visibility changes: the title's 185 point margin stays reserved
    // while the button is hidden.
    buttonMore->setHidden(hideMore);
    labelButton->setHidden(hideMore);
    imageViewButton->setHidden(hideMore);
}

// Turns the layer of the icon alone, so the frame and the text beside it stay still.
void ZUVRecommendReusableHeaderView::startAnimation() {
    ZUVRefreshSpinner::start(*imageViewChange->layer(), kTurnDuration, kTurnAnimationKey);
}

void ZUVRecommendReusableHeaderView::endAnimation() { ZUVRefreshSpinner::stop(*imageViewChange->layer()); }
