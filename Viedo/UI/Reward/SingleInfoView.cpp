/*
 * Builds one podium place and lays it out from the bottom edge upwards. The grade picks the ring
 * and medal pictures, whose sizes then drive the layout, so setGrade asks for a new layout pass. A
 * tap on the avatar travels by action name through lookupAction to clickCellPersonHead, which
 * hands the kept info to the block.
 */
#include "UI/Reward/SingleInfoView.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

// A picture's size in points; none for no picture.
CGSize pictureSize(const std::shared_ptr<UIImageView>& view) {
    return view->image() ? view->image()->size() : CGSizeZero;
}

}  // namespace

bool SingleInfoView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    biAmountLabel_ = UILabel::create();
    biAmountLabel_->setFont(MakeSystemFont(12));
    biAmountLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(kAmountColour));
    biAmountLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(biAmountLabel_);
    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(14));
    nickLabel_->setTextColor(UIColor::blackColor());
    nickLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(nickLabel_);
    backgroungImageView_ = UIImageView::create();
    backgroungImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    // The avatar inside it takes taps.
    backgroungImageView_->setUserInteractionEnabled(true);
    addSubview(backgroungImageView_);
    // Added after the ring, so the medal is drawn over the ring and the avatar inside it.
    gradeImageView_ = UIImageView::create();
    gradeImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    addSubview(gradeImageView_);
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFit);
    headIconView_->setClipsToBounds(true);
    headIconView_->setUserInteractionEnabled(true);
    // shared_from_this needs the view to be owned by a shared_ptr already, so views must be made
    // through create. The name must match the key in lookupAction.
    headIconView_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "clickCellPersonHead:"));
    backgroungImageView_->addSubview(headIconView_);
    return true;
}

std::string SingleInfoView::medalImageWithGrade(int64_t grade) {
    switch (grade) {
        case 1: return "reward_gold";
        case 2: return "reward_silver";
        case 3: return "reward_bronze";
        default: return {};
    }
}

std::string SingleInfoView::backgroundImageWithGrade(int64_t grade) {
    switch (grade) {
        case 1: return "gold_bg_icon";
        case 2: return "silver_bg_icon";
        case 3: return "bronze_bg_icon";
        default: return {};
    }
}

// Needs the child views, so initWithFrame must have run. A grade outside 1 to 3 clears both
// pictures, which brings ring, medal and avatar down to size zero.
void SingleInfoView::setGrade(int64_t grade) {
    grade_ = grade;
    const std::string background = backgroundImageWithGrade(grade);
    const std::string medal = medalImageWithGrade(grade);
    backgroungImageView_->setImage(background.empty() ? nullptr : UIImage::imageNamed(background));
    gradeImageView_->setImage(medal.empty() ? nullptr : UIImage::imageNamed(medal));
    // Half the side makes the avatar round: a ring 96 wide gives a side of 80 and a radius of 40.
    // layoutSubviews works out the same side, and the two must stay in step.
    const double side = std::max(0.0, pictureSize(backgroungImageView_).width - kHeadInset);
    headIconView_->layer()->setCornerRadius(side / 2);
    setNeedsLayout();
}

void SingleInfoView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const double middle = size.width / 2;
    const double amountHeight = biAmountLabel_->font()->lineHeight();
    // Each top is taken from the one below it. With a height of 200 and text lines of 14 and 17,
    // the amount starts at 159, the nickname at 132, and the pictures end at 125.
    const double amountTop = size.height - kAmountBottom - amountHeight;
    biAmountLabel_->setFrame(CGRectMake(0, amountTop, size.width, amountHeight));
    const double nickHeight = nickLabel_->font()->lineHeight();
    const double nickTop = amountTop - kNickGap - nickHeight;
    // A third of the screen less 20 points caps the nickname, 105 on a screen 375 wide; the 1000
    // below only leaves room to measure its natural width.
    const double nickMost = std::max(0.0, UIScreen::mainScreen()->bounds().size.width / 3 - 20);
    const double nickWidth = std::min(nickLabel_->sizeThatFits(CGSizeMake(1000, nickHeight)).width, nickMost);
    nickLabel_->setFrame(CGRectMake(middle - nickWidth / 2, nickTop, nickWidth, nickHeight));
    const double pictureBottom = nickTop - kPictureGap;
    const CGSize ring = pictureSize(backgroungImageView_);
    backgroungImageView_->setFrame(CGRectMake(middle - ring.width / 2, pictureBottom - ring.height, ring.width, ring.height));
    const CGSize medal = pictureSize(gradeImageView_);
    // Shares its bottom edge with the ring, so the medal sits at the ring's foot whatever their
    // heights.
    gradeImageView_->setFrame(CGRectMake(middle - medal.width / 2, pictureBottom - medal.height, medal.width, medal.height));
    const double side = std::max(0.0, ring.width - kHeadInset);
    // In the ring's own coordinates, as the avatar is its subview. A ring of 96 by 110 puts the
    // 80-point avatar at x 8 and y 55 - 3 - 40 = 12.
    headIconView_->setFrame(
        CGRectMake((ring.width - side) / 2, ring.height / 2 - kHeadRaise - side / 2, side, side));
}

void SingleInfoView::clickCellPersonHead(const NSObjectPtr&) {
    // The info passed on is null if setInfo was never called.
    if (blockPersonDidClick) blockPersonDidClick(info_);
}

bool SingleInfoView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<SingleInfoView> actions{{"clickCellPersonHead:", &SingleInfoView::clickCellPersonHead}};
    // Names not in this table fall through to UIView, so inherited actions keep working.
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
