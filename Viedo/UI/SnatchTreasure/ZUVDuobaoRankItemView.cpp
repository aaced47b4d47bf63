/*
 * Builds one place of a rank row, fills it from a person and a grade, and places its parts around
 * a centred avatar. The count text and the position of its number depend on type_ at the moment
 * setSnatchTresureUser runs, so setType has to come first; changing the type later does not
 * rebuild the text. The grade is independent and only picks the medal. New texts ask for a layout
 * pass, since layoutSubviews sizes both labels by their content.
 */
#include "UI/SnatchTreasure/ZUVDuobaoRankItemView.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/ZUVSnatchPicture.h"
#include "UTF16.h"

bool ZUVDuobaoRankItemView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // The view starts hidden, and neither setSnatchTresureUser nor setGrade changes that; showing
    // it is left to the owner.
    setHidden(true);
    headIconView_ = UIImageView::create();
    headIconView_->setContentMode(UIViewContentModeScaleAspectFill);
    headIconView_->layer()->setCornerRadius(kAvatarSide / 2);
    headIconView_->setClipsToBounds(true);
    addSubview(headIconView_);
    gradeImageView_ = UIImageView::create();
    gradeImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    // Added after the avatar so that the medal is drawn on top of it where the two overlap.
    addSubview(gradeImageView_);
    nickLabel_ = UILabel::create();
    nickLabel_->setFont(MakeSystemFont(12));
    nickLabel_->setTextColor(UIColor::blackColor());
    nickLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(nickLabel_);
    joinCountLabel_ = UILabel::create();
    joinCountLabel_->setFont(MakeSystemFont(11));
    joinCountLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(joinCountLabel_);
    return true;
}

std::string ZUVDuobaoRankItemView::medalImageWithGrade(int64_t grade) {
    switch (grade) {
        case 1: return "first";
        case 2: return "second";
        case 3: return "third";
        default: return {};
    }
}

std::string ZUVDuobaoRankItemView::countText(int64_t type, int64_t copies) {
    return (type == ZUVSnatchRankTypeOffer ? "被打赏了" : "参与") + std::to_string(copies) + "份";
}

// Counts the UTF-16 units before the number, so it must change together with the prefixes in
// countText. With 12 copies, "被打赏了12份" has its number at 4 and "参与12份" at 2, both with length 2.
int64_t ZUVDuobaoRankItemView::countNumberStart(int64_t type) { return type == ZUVSnatchRankTypeOffer ? 4 : 2; }

void ZUVDuobaoRankItemView::setSnatchTresureUser(const std::shared_ptr<ZUVPrizeWinner>& user) {
    snatchTresureUser_ = user;
    // A null person is stored, but the picture and texts stay as they were.
    if (!user) return;
    UIImageView_ImageLoading::setImageWithURL(headIconView_, ZUVSnatchPictureURL(user->head),
                                              UIImage::imageNamed("placeholder_head"));
    nickLabel_->setText(user->nick);
    const std::string text = countText(type_, user->joinCnt);
    joinCountLabel_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        text, MakeSystemFont(11), NSMakeRange(countNumberStart(type_), UTF16::length(std::to_string(user->joinCnt))),
        kNumberColour, kQuietColour));
    setNeedsLayout();
}

void ZUVDuobaoRankItemView::setGrade(int64_t grade) {
    grade_ = grade;
    const std::string medal = medalImageWithGrade(grade);
    // Grades outside 1 to 3 clear the image, so an earlier medal does not remain.
    gradeImageView_->setImage(medal.empty() ? nullptr : UIImage::imageNamed(medal));
}

void ZUVDuobaoRankItemView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    const CGRect avatar = CGRectMake((width - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide);
    headIconView_->setFrame(avatar);
    // The medal shares the avatar's top right corner. In a view 125 wide the avatar spans x 37.5
    // to 87.5 and the medal starts at 67.5.
    gradeImageView_->setFrame(CGRectMake(CGRectGetMaxX(avatar) - kMedalSide, avatar.origin.y, kMedalSide, kMedalSide));
    // The nickname may take a third of the screen less 20, for example 105 on a screen 375 wide.
    // The measured width is capped again below, so a long name cannot exceed this limit.
    const double nickLimit = std::max(0.0, UIScreen::mainScreen()->bounds().size.width / 3 - 20);
    CGSize nick = nickLabel_->sizeThatFits(CGSizeMake(nickLimit, 1000));
    nick.width = std::min(nick.width, nickLimit);
    nickLabel_->setFrame(CGRectMake((width - nick.width) / 2, CGRectGetMaxY(avatar) + 10, nick.width, nick.height));
    CGSize count = joinCountLabel_->sizeThatFits(CGSizeMake(width, 1000));
    count.width = std::min(count.width, width);
    joinCountLabel_->setFrame(
        CGRectMake((width - count.width) / 2, CGRectGetMaxY(nickLabel_->frame()) + 5, count.width, count.height));
}
