/*
 * Builds the card's views once at initialisation and refills them from a record in setVideoModel.
 * Buttons name their action as a string, which lookupAction resolves to handleBtn or playVideo;
 * both pass the tap to a weakly held delegate. Each button's operation travels in its tag. The
 * heart also changes its own look straight away, using the stored record only for the number it
 * shows.
 */
#include "ZUVTodayFeaturesCollectionViewCell.h"

#include <algorithm>

#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UIButton+ImageLoading.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr double kTodayCardHeartPopDuration = 0.3;

double todayCardScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }
double todayCardScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }
bool todayCardShortScreen() { return todayCardScreenHeight() <= 480; }

std::string countText(int64_t count) { return std::to_string(count); }

}  // namespace

bool ZUVTodayFeaturesCollectionViewCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    layoutConfig();
    return true;
}

bool ZUVTodayFeaturesCollectionViewCell::lookupAction(const std::string& name, ActionHandler* handler) {
    // The names must match the strings given to addTarget in the build methods. The table is
    // static, so it is built once and shared by all cells, and a name it lacks goes on to the base
    // class.
    static const ActionTable<ZUVTodayFeaturesCollectionViewCell> actions{
        {"handleBtn:", &ZUVTodayFeaturesCollectionViewCell::handleBtn},
        {"playVideo:", &ZUVTodayFeaturesCollectionViewCell::playVideo}};
    return actions.find(this, name, handler) || UICollectionViewCell::lookupAction(name, handler);
}

// The order of the build calls matters because each part is constrained to the one before: the
// cover hangs below avatarView, and the description hangs below videoView.
void ZUVTodayFeaturesCollectionViewCell::layoutConfig() {
    const auto content = contentView();
    content->setBackgroundColor(UIColor::whiteColor());
    content->layer()->setCornerRadius(5);
    content->layer()->setShadowColor(UIColor::blackColor());
    // With no offset the shadow spreads evenly on all sides.
    content->layer()->setShadowOffset(CGSizeMake(0, 0));
    content->layer()->setShadowRadius(3);
    content->layer()->setShadowOpacity(0.3f);
    buildHeader();
    buildCover();
    buildFooter();

    // The badge sits beside the avatar in the content view, not inside it, because the avatar
    // clips to its circle and would cut off a badge in its corner. Being added last, it draws on
    // top. It stays hidden until a record with vipFlag arrives.
    imageViewVip = UIImageView::create();
    imageViewVip->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip->setHidden(true);
    content->addSubview(imageViewVip);
    imageViewVip->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(avatarView);
        make.bottom.equalTo(avatarView);
        make.size.equalTo(CGSizeMake(13, 13));
    });
}

void ZUVTodayFeaturesCollectionViewCell::buildHeader() {
    const auto content = contentView();
    avatarView = UIButton::buttonWithType(UIButtonTypeCustom);
    // The tag is the base plus the operation, here 100300 + 3 = 100303; handleBtn subtracts the
    // base again.
    avatarView->setTag(kOperationTagBase + ZUVTodayFeatureOperationAvatar);
    avatarView->setBackgroundColor(UIColor::grayColor());
    // Half of the 30-point side, which makes a circle; clipping is what cuts the loaded picture to
    // it.
    avatarView->layer()->setCornerRadius(15);
    avatarView->setClipsToBounds(true);
    avatarView->addTarget(shared_from_this(), "handleBtn:", UIControlEventTouchUpInside);
    content->addSubview(avatarView);
    avatarView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.top.equalTo(content).offset(10);
        make.size.equalTo(CGSizeMake(30, 30));
    });

    titleLabel = UILabel::create();
    titleLabel->setFont(MakeSystemFont(12));
    titleLabel->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    // Sample text, replaced when setVideoModel gets a record.
    titleLabel->setText("多万LOL");
    content->addSubview(titleLabel);
    titleLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        // 16 high rather than the designed 12, centred where the design
        // puts it, so the 12-point glyphs are not cut.
        make.top.equalTo(avatarView->mas_top());
        make.left.equalTo(avatarView->mas_right()).offset(5);
        make.size.equalTo(CGSizeMake(100, 16));
    });

    timeLabel = UILabel::create();
    timeLabel->setFont(MakeSystemFont(11));
    timeLabel->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    timeLabel->setText("03-12 16:49  9999万次播放");
    content->addSubview(timeLabel);
    timeLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(titleLabel->mas_bottom()).offset(3);
        make.left.equalTo(avatarView->mas_right()).offset(5);
        // A little taller than the designed 10 so the 11-point text is not cut.
        make.size.equalTo(CGSizeMake(190, 13));
    });

    danmu = UIButton::buttonWithType(UIButtonTypeCustom);
    danmu->setTag(kOperationTagBase + ZUVTodayFeatureOperationDanmu);
    danmu->setBackgroundImage(UIImage::imageNamed("danmuClose"), UIControlStateNormal);
    // Selecting the button swaps the picture. handleBtn flips the selected state of likeBtn alone,
    // so this one has to be switched from elsewhere.
    danmu->setBackgroundImage(UIImage::imageNamed("danmuOpen"), UIControlStateSelected);
    danmu->setTitle("弹幕", UIControlStateNormal);
    danmu->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    danmu->titleLabel()->setFont(MakeSystemFont(12));
    // Hidden from creation on; setVideoModel does not touch this.
    danmu->setHidden(true);
    danmu->addTarget(shared_from_this(), "handleBtn:", UIControlEventTouchUpInside);
    content->addSubview(danmu);
    danmu->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY.equalTo(avatarView);
        make.right.equalTo(content).offset(-10);
        make.size.equalTo(CGSizeMake(40, 25));
    });
}

void ZUVTodayFeaturesCollectionViewCell::buildCover() {
    const auto content = contentView();
    videoView = UIImageView::create();
    videoView->setBackgroundColor(UIColor::grayColor());
    // Image views ignore touches by default, and that would also block the play button, which is a
    // subview of this one.
    videoView->setUserInteractionEnabled(true);
    videoView->setImage(UIImage::imageNamed("cell_example"));
    content->addSubview(videoView);
    videoView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(avatarView->mas_bottom()).offset(10);
        make.left.equalTo(content);
        make.right.equalTo(content);
        // Screen width less 50, so 325 on a 375-point screen. It is read once, when the cell is
        // built, and does not follow a later change of the screen's width.
        make.height.equalTo(todayCardScreenWidth() - 50);
    });

    playButton = UIButton::buttonWithType(UIButtonTypeCustom);
    playButton->setImage(UIImage::imageNamed("play_hud"), UIControlStateNormal);
    // The alpha belongs to the background colour rather than the view, so the play icon itself
    // stays opaque.
    playButton->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.5));
    playButton->layer()->setCornerRadius(35);
    playButton->addTarget(shared_from_this(), "playVideo:", UIControlEventTouchUpInside);
    videoView->addSubview(playButton);
    playButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(videoView);
        make.size.equalTo(CGSizeMake(70, 70));
    });
}

// Creates what the three footer buttons have in common and leaves title and constraints to the
// caller. The button is already in the content view on return, which the constraints need, since
// they refer to that view.
std::shared_ptr<UIButton> ZUVTodayFeaturesCollectionViewCell::bottomButton(ZUVTodayFeatureOperation operation,
                                                                           const std::string& imageName) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTag(kOperationTagBase + operation);
    button->setImage(UIImage::imageNamed(imageName), UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(11));
    // Leaves 5 points between the icon and the title.
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 5, 0, 0));
    button->addTarget(shared_from_this(), "handleBtn:", UIControlEventTouchUpInside);
    // The short 480-point screen has no room for the buttons.
    button->setHidden(todayCardScreenHeight() == 480);
    contentView()->addSubview(button);
    return button;
}

void ZUVTodayFeaturesCollectionViewCell::buildFooter() {
    const auto content = contentView();
    // On a short screen the description touches the cover and runs down to the card's bottom edge
    // in a smaller font. Otherwise it starts 15 points lower and leaves 50 points free below,
    // where the buttons take up the strip from 20 to 40 points above the edge.
    const bool shortScreen = todayCardShortScreen();
    descLabel = UILabel::create();
    descLabel->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    descLabel->setNumberOfLines(2);
    descLabel->setFont(MakeSystemFont(shortScreen ? 11 : 14));
    content->addSubview(descLabel);
    descLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(videoView->mas_bottom()).offset(shortScreen ? 0 : 15);
        make.left.equalTo(content).offset(10);
        make.right.equalTo(content).offset(-10);
        make.bottom.equalTo(content).offset(shortScreen ? 0 : -50);
    });

    // The three buttons spread evenly: on a 325-point card they start at 22.5, 130 and 237.5, each
    // 65 wide, with gaps of 42.5.
    commentBtn = bottomButton(ZUVTodayFeatureOperationComment, "home_follow_pinglun");
    commentBtn->setTitle("0", UIControlStateNormal);
    commentBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(content).offset(-20);
        make.left.equalTo(content).offset(22.5);
        make.size.equalTo(CGSizeMake(65, 20));
    });

    likeBtn = bottomButton(ZUVTodayFeatureOperationLike, "home_follow_unlove");
    // With a picture for each state, setSelected alone is enough to switch the heart.
    likeBtn->setImage(UIImage::imageNamed("home_follow_love"), UIControlStateSelected);
    likeBtn->setTitle("0", UIControlStateNormal);
    likeBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(content).offset(-20);
        // The description has equal side margins, so its centre is also the card's.
        make.centerX.equalTo(descLabel);
        make.size.equalTo(CGSizeMake(65, 20));
    });

    shareBtn = bottomButton(ZUVTodayFeatureOperationShare, "home_follow_share");
    shareBtn->setTitle("分享", UIControlStateNormal);
    shareBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(content).offset(-20);
        make.right.equalTo(content).offset(-22.5);
        make.size.equalTo(CGSizeMake(65, 20));
    });
}

// A null record is stored, but the views keep what they last showed. With a real record, flags
// such as the heart and the badge are set in both directions, so a reused cell does not keep the
// state of its former video.
void ZUVTodayFeaturesCollectionViewCell::setVideoModel(const std::shared_ptr<ZUVViedoInfo>& video) {
    videoModel_ = video;
    if (!video) return;
    // The placeholder stands in until the picture has loaded.
    UIButton_ImageLoading::setBackgroundImageWithURL(avatarView, NSURL_Encode::URLWithEncodeString(video->userHead),
                                                     UIControlStateNormal, UIImage::imageNamed("placeholder_person"));
    timeLabel->setText(video->stringTime() + "  " + ZUVCommonDefine::stringForPlayCount(video->playCount));
    titleLabel->setText(video->userNick);
    descLabel->setText(video->showDescriptionOP());
    likeBtn->setTitle(countText(video->favorCount), UIControlStateNormal);
    commentBtn->setTitle(countText(video->commentCount), UIControlStateNormal);
    shareBtn->setTitle("分享", UIControlStateNormal);
    UIImageView_RetryLoad::loadImageWithURL_Retry(videoView, NSURL_Encode::URLWithEncodeString(video->imgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));
    likeBtn->setSelected(video->favorFlag);
    imageViewVip->setHidden(!video->vipFlag);
}

void ZUVTodayFeaturesCollectionViewCell::handleBtn(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    // Undoes the tag offset: 100302 becomes 2, the share operation.
    const auto operation = static_cast<uint64_t>(button->tag() - kOperationTagBase);
    const bool heart = button == likeBtn;
    // Only the heart needs a login. Returning here means the delegate hears nothing and the heart
    // keeps its look; the other buttons are reported whether or not the user is logged in.
    if (heart && !ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto self = std::static_pointer_cast<ZUVTodayFeaturesCollectionViewCell>(shared_from_this());
    // The delegate is called before the heart changes, so during the call likeBtn still has its
    // state from before the tap.
    if (auto listener = delegate.lock()) listener->todayFeatureDidOprate(self, operation, 0);
    if (!heart) return;
    // Taking a heart back shows one less than the record's count, but not below zero: 5 becomes 4,
    // and 0 stays 0. The record itself is not changed here. Giving a heart leaves the number to
    // the end of popHeart's animation.
    if (likeBtn->isSelected()) {
        const int64_t count = videoModel_ ? videoModel_->favorCount : 0;
        likeBtn->setTitle(countText(std::max<int64_t>(count - 1, 0)), UIControlStateNormal);
    } else {
        popHeart();
    }
    // Flipped at once, without waiting for any answer to the request.
    likeBtn->setSelected(!likeBtn->isSelected());
}

// Animates a separate copy of the heart, so the button's own icon stays in place while the copy
// swells and fades.
void ZUVTodayFeaturesCollectionViewCell::popHeart() {
    const auto heartImage = likeBtn->imageView();
    auto pop = UIImageView::create();
    pop->setImage(UIImage::imageNamed("home_follow_love"));
    // The icon's frame is in the button's coordinates, and the copy is added to the same button,
    // so it starts exactly over the icon.
    pop->setFrame(heartImage->frame());
    likeBtn->addSubview(pop);
    // A running animation should not keep the cell alive; if the cell is gone, only the copy is
    // removed.
    std::weak_ptr<ZUVTodayFeaturesCollectionViewCell> weakSelf =
        std::static_pointer_cast<ZUVTodayFeaturesCollectionViewCell>(shared_from_this());
    UIView::animateWithDuration(
        kTodayCardHeartPopDuration,
        [pop] {
            pop->setTransform(CGAffineTransformMakeScale(4, 4));
            pop->setAlpha(0.1);
        },
        [pop, weakSelf](bool) {
            pop->removeFromSuperview();
            auto self = weakSelf.lock();
            if (!self || !self->videoModel_) return;
            // The count is read when the animation ends, not when it starts. A change made to the
            // record meanwhile is therefore shown, and a cell that was given another video shows
            // that video's count.
            self->likeBtn->setTitle(countText(self->videoModel_->favorCount), UIControlStateNormal);
        });
}

void ZUVTodayFeaturesCollectionViewCell::playVideo(const NSObjectPtr&) {
    auto self = std::static_pointer_cast<ZUVTodayFeaturesCollectionViewCell>(shared_from_this());
    // indexPath is passed on as it stands. This class does not set it, so whoever fills the cell
    // must keep it up to date.
    if (auto listener = delegate.lock()) listener->todayFeatureDidChooseToPlay(self, indexPath);
}
