/*
 * Arranges three SingleInfoView places as a podium and fills each from a ranking entry. The
 * setters in the header keep the entry and pass it to show, dereferencing the places, so
 * initWithFrame must have succeeded before any of them is called.
 */
#include "UI/Reward/ZUVTopListHeaderView.h"

#include <string>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"

bool ZUVTopListHeaderView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    int64_t grade = 1;
    // The loop runs over the fields' addresses so that each new view lands in its member; the
    // order of the list gives them grades 1, 2 and 3.
    for (auto* place : {&topOneView_, &topTwoView_, &topThreeView_}) {
        *place = SingleInfoView::create();
        (*place)->setGrade(grade++);
        addSubview(*place);
    }
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    addSubview(lineView_);
    return true;
}

void ZUVTopListHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // At a width of 375 the columns start at 0 for second place, 125 for first and 250 for third.
    const double column = size.width / 3;
    topTwoView_->setFrame(CGRectMake(0, 0, column, size.height));
    topOneView_->setFrame(CGRectMake(column, 0, column, size.height));
    topThreeView_->setFrame(CGRectMake(size.width - column, 0, column, size.height));
    lineView_->setFrame(CGRectMake(0, size.height - 1, size.width, 0.5));
}

// Without an entry or person the place is reset to the placeholder, an empty name and "0Pivra币".
void ZUVTopListHeaderView::show(const std::shared_ptr<ZUVRewardInfo>& info, SingleInfoView& place) {
    place.setInfo(info);
    const auto& person = info ? info->rewardPersonInfo : nullptr;
    UIImageView_ImageLoading::setImageWithURL(place.headIconView(),
                                              person ? ZUVSnatchPictureURL(person->head) : std::nullopt,
                                              UIImage::imageNamed(kPlaceholderImage));
    place.nickLabel()->setText(person ? person->nick : std::string());
    place.biAmountLabel()->setText(std::to_string(person ? person->price : 0) + "Pivra币");
    place.setNeedsLayout();
}
