/*
 * Builds the head panel's three fixed layers in order: background picture, coin, then search
 * button, so later ones lie over earlier ones. initWithFrame runs the three builders once, and
 * each places its view with constraints against the panel itself. The coin's height and the
 * button's top both come from layoutBaseHeight, so the two move together on short screens. The
 * blur is the one late addition: addBlurveEffect slips it in under the coin when it is asked for,
 * which needs the coin to be in place already.
 */
#include "UI/Home/ZUVListTopView.h"

#include "Common/Helpers/UIImage+m.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UIBlurEffect.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr double kListTopCoinTop = 27.5;
// The coin starts at 27.5 and is 36 shorter than the base height, so its bottom stays 8.5 points
// above the search button: 27.5 + 90 = 117.5 against 126, or 27.5 + 86.5 = 114 against 122.5.
constexpr double kListTopCoinShorter = 36;
constexpr double kListTopSearchInset = 15;
constexpr double kListTopSearchHeight = 30;
constexpr double kListTopSearchSpread = 2.5;
constexpr uint32_t kListTopSearchTitleColor = 0x737375;
constexpr uint32_t kListTopSearchBackground = 0x49494C;

// Height over width of a picture; 0 for none.
double listTopAspect(const UIImagePtr& image) {
    // The width test also prevents a division by zero. Callers must expect the 0, since buildCoin
    // divides by this result.
    if (!image || image->size().width <= 0) return 0;
    return image->size().height / image->size().width;
}

}  // namespace

std::shared_ptr<ZUVListTopView> ZUVListTopView::create(CGRect frame) {
    return createObject<ZUVListTopView>([&](ZUVListTopView& view) { return view.initWithFrame(frame); });
}

double ZUVListTopView::layoutBaseHeight() {
    return UIScreen::mainScreen()->bounds().size.height <= 480 ? 122.5 : 126;
}

bool ZUVListTopView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColor));
    buildBackground();
    buildCoin();
    buildSearchButton();
    return true;
}

void ZUVListTopView::buildBackground() {
    UIImagePtr picture = UIImage::imageNamed("list_back_icon");
    // The width is read once from the frame given at creation and becomes a constant constraint,
    // so the picture doesn't follow a later resize, and a zero frame gives it no size.
    const double width = bounds().size.width;
    const double height = width * listTopAspect(picture);
    // The height above was worked out before this swap, so on an iPad the image view keeps the
    // proportions of the picture as loaded, not of the fitted one.
    if (ZUVCommonDefine::isPad() && picture)
        picture = UIImage_m::fitImageToSize(picture,
                                            CGSizeMake(UIScreen::mainScreen()->bounds().size.width, bounds().size.height));
    backgroundImageView_ = UIImageView::create();
    backgroundImageView_->setImage(picture);
    backgroundImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    addSubview(backgroundImageView_);
    auto self = sharedView();
    backgroundImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self);
        make.top.equalTo(self);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
}

void ZUVListTopView::buildCoin() {
    const UIImagePtr coin = UIImage::imageNamed("list_back_coin");
    const double height = layoutBaseHeight() - kListTopCoinShorter;
    const double aspect = listTopAspect(coin);
    backIconView_ = UIImageView::create();
    backIconView_->setImage(coin);
    backIconView_->setContentMode(UIViewContentModeScaleAspectFit);
    addSubview(backIconView_);
    auto self = sharedView();
    backIconView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self).offset(kListTopCoinTop);
        make.centerX.equalTo(self);
        make.height.equalTo(height);
        // Width follows from height: a coin of aspect 0.75 at height 90 becomes 120 wide. Without
        // an image the width is 0 rather than a division by zero.
        make.width.equalTo(aspect > 0 ? height / aspect : 0.0);
    });
}

void ZUVListTopView::buildSearchButton() {
    // The switch is read once: the title stays for the view's life.
    const bool live = ZUVDataManager::sharedDataManager()->showLive();
    searchButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    searchButton_->setImage(UIImage::imageNamed("list_search_icon"), UIControlStateNormal);
    searchButton_->setTitle(live ? kSearchTitleWithLive : kSearchTitle, UIControlStateNormal);
    searchButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kListTopSearchTitleColor), UIControlStateNormal);
    searchButton_->titleLabel()->setFont(MakeSystemFont(13));
    searchButton_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kListTopSearchBackground));
    // The scroll code sets this alpha again from its own constant of the same value; if the two
    // differed, the button would jump in brightness at the first scroll.
    searchButton_->setAlpha(kSearchButtonAlpha);
    searchButton_->layer()->setCornerRadius(5);
    // Image and title stand 5 apart around the button's centre.
    searchButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, kListTopSearchSpread, 0, -kListTopSearchSpread));
    // Opposite signs left and right shift the content without squeezing it.
    searchButton_->setImageEdgeInsets(UIEdgeInsetsMake(0, -kListTopSearchSpread, 0, kListTopSearchSpread));
    addSubview(searchButton_);
    auto self = sharedView();
    const double top = layoutBaseHeight();
    searchButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self).offset(kListTopSearchInset);
        make.right.equalTo(self).offset(-kListTopSearchInset);
        make.top.equalTo(self).offset(top);
        make.height.equalTo(kListTopSearchHeight);
    });
}

void ZUVListTopView::addBlurveEffect() {
    // Safe to repeat: once the blur exists, further calls do nothing. On older systems effectView_
    // stays null, so users of effectView() must allow for that.
    if (effectView_ || !Common::isSystemVersionMoreThaniOS8()) return;
    effectView_ = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleDark));
    // Below the coin but above the background picture, so the button and whatever is added to the
    // panel later also stay in front of the blur.
    insertSubviewBelowSubview(effectView_, backIconView_);
    auto self = sharedView();
    effectView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self);
        make.right.equalTo(self);
        make.bottom.equalTo(self);
        make.height.equalTo(kBlurHeight);
    });
}
