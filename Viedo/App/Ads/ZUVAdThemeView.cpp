/*
 * Builds and lays out the ad banner and carries out the click on an ad. gotoAdInfo chooses one
 * route from the form of the target and the ad's fields (a pushed web page, the store sheet, or a
 * URL handed to the system) and then reports the click. gotoAdInfoShared does the same on the
 * banner in the shared player's overlay. The store route finishes later: the sheet loads first, is
 * presented from its completion, and comes back to this view, its delegate, to be dismissed.
 */
#include "App/Ads/ZUVAdThemeView.h"

#include <algorithm>
#include <cmath>

#include "App/Ads/ZUVAdInfo.h"
#include "App/AppDelegate.h"
#include "App/Web/ZUVWebViewController.h"
#include "App/ZUVBaseNavigationController.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "NSRegularExpression.h"
#include "NSURL.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIWindow.h"
#include "UTF16.h"

namespace {

// 130 / 363, the banner's proportion, as the single-precision constant the
// layouts were measured with.
constexpr float kHeightPerWidth = 0.35812673f;

constexpr double kCaptionLeft = 10;
constexpr double kCaptionRight = 30;
constexpr double kCaptionBottom = 5;
constexpr double kCaptionHeight = 16;
constexpr double kBadgeWidth = 24;
constexpr double kBadgeHeight = 14;
constexpr double kBadgeRight = 5;

// Looks at the start of the string alone; a target with a custom scheme fails both tests and goes
// on to the store and system routes.
bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Null while there is no app delegate, window or root controller, so callers have to cope with
// null.
std::shared_ptr<UIViewController> windowRootController() {
    auto app = AppDelegate::shared();
    auto window = app ? app->window() : nullptr;
    return window ? window->rootViewController() : nullptr;
}

}  // namespace

std::shared_ptr<ZUVAdThemeView> ZUVAdThemeView::create(CGRect frame) {
    return createObject<ZUVAdThemeView>([&](ZUVAdThemeView& view) { return view.initWithFrame(frame); });
}

bool ZUVAdThemeView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    layer()->setCornerRadius(kCornerRadius);

    imageViewContent = UIImageView::create();
    // Aspect fill lets a picture of another proportion spill over the frame, hence the clipping.
    imageViewContent->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewContent->setClipsToBounds(true);
    imageViewContent->setBackgroundColor(UIColor::colorWithRGBValue(0xF7F7F7));
    addSubview(imageViewContent);

    maskDescView = UIImageView::create();
    maskDescView->setImage(UIImage::imageNamed("adtheme_mask"));
    // Added after the picture so that the strip draws over it. The caption and the badge are
    // children of the strip, so their frames in layoutSubviews count from the strip's corner and
    // not the banner's.
    addSubview(maskDescView);

    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(15));
    labelDesc->setTextColor(UIColor::whiteColor());
    maskDescView->addSubview(labelDesc);

    imageViewTuiGuang = UIImageView::create();
    imageViewTuiGuang->setImage(UIImage::imageNamed("tuiguang"));
    imageViewTuiGuang->setContentMode(UIViewContentModeRight);
    maskDescView->addSubview(imageViewTuiGuang);
    return true;
}

// The factor is widened from float and keeps its single-precision rounding; a width of 351 gives
// about 125.7.
double ZUVAdThemeView::heightLimitWidth(double width) { return width * static_cast<double>(kHeightPerWidth); }

void ZUVAdThemeView::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect bounds = this->bounds();
    imageViewContent->setFrame(bounds);
    maskDescView->setFrame(CGRectMake(0, bounds.size.height - kMaskHeight, bounds.size.width, kMaskHeight));
    // 38 - 5 - 16 puts the slot's top at 17 within the strip. A font with an 18-point line then
    // starts at 16 and ends at 34, one point over the slot on both sides.
    double captionTop = kMaskHeight - kCaptionBottom - kCaptionHeight;
    // The caption's line is centred on its 16-point slot; a font whose line
    // is taller than the slot gets the room, so no glyph is cut off.
    double lineHeight = std::max(kCaptionHeight, std::ceil(labelDesc->font()->lineHeight()));
    labelDesc->setFrame(CGRectMake(kCaptionLeft, captionTop - (lineHeight - kCaptionHeight) / 2,
                                   bounds.size.width - kCaptionLeft - kCaptionRight, lineHeight));
    // In a 351-point banner the badge starts at 351 - 5 - 24 = 322 and the caption ends at 321, so
    // they do not overlap; changing kCaptionRight or the badge's sizes has to keep that gap.
    imageViewTuiGuang->setFrame(CGRectMake(bounds.size.width - kBadgeRight - kBadgeWidth,
                                           captionTop + (kCaptionHeight - kBadgeHeight) / 2, kBadgeWidth,
                                           kBadgeHeight));
}

// --- The click route ---------------------------------------------------------

void ZUVAdThemeView::gotoAdInfoShared(const std::shared_ptr<NSObject>& ad,
                                      const std::shared_ptr<UIViewController>& controller, bool stopPlay) {
    // Needs the overlay and its banner to exist already. The clicked ad is remembered by that
    // banner, not by one the caller holds.
    ZUVPlayerView::sharedPlayerView()->controlView()->adThemeView->gotoAdInfo(ad, controller, stopPlay);
}

void ZUVAdThemeView::gotoAdInfo(const std::shared_ptr<NSObject>& object,
                                const std::shared_ptr<UIViewController>& controller, bool stopPlay) {
    // The cast turns null and objects of other classes into null alike. Returning here leaves
    // adinfo_ as it was and records no click.
    auto ad = std::dynamic_pointer_cast<ZUVAdInfo>(object);
    if (!ad || ad->goUrl.empty()) return;
    adinfo_ = ad;
    auto from = controller ? controller : windowRootController();
    const std::string& url = ad->goUrl;

    if (isWebAddress(url)) {
        auto page = ZUVWebViewController::create();
        page->setTitle(ad->title);
        page->loadUrl(NSURL::URLWithString(url));
        auto navigation = from ? from->navigationController() : nullptr;
        // stopPlay has an effect only with the app's own navigation class; a plain navigation
        // controller gets an ordinary push.
        if (auto own = std::dynamic_pointer_cast<ZUVBaseNavigationController>(navigation))
            own->pushViewControllerAnimatedStopPlay(page, true, stopPlay);
        else if (navigation)
            navigation->pushViewController(page, true);
    } else if (ad->openFlag) {
        // openFlag is tested before both store checks, so a flagged ad goes to the system even
        // when it names a store item.
        gotoUrl(url);
    } else if (!ad->goAppleId.empty()) {
        gotoAppleId(ad->goAppleId, url, from);
    } else if (auto appleId = appleIdInUrl(url)) {
        // Reached only without goAppleId, which takes precedence over an id in the URL. A store
        // link starting with http or https does not get here either: the first branch opens it as
        // a web page.
        gotoAppleId(*appleId, url, from);
    } else {
        gotoUrl(url);
    }
    // Counts the tap and not its outcome: the store sheet may still be loading at this point, and
    // gotoUrl does not say whether anything opened.
    ad->trackAdEvent(ZUVAdEvent::Click);
}

std::optional<std::string> ZUVAdThemeView::appleIdInUrl(const std::string& url) {
    // The tail begins at the first "/id", but the digits may follow a later one. For
    // "app/id12345?mt=8" the match is "/id12345", and dropping its 3 leading units leaves "12345";
    // for "/idea/id77" the pattern passes over "/idea" and gives "77".
    std::size_t start = url.find("/id");
    if (start == std::string::npos) return std::nullopt;
    std::string tail = url.substr(start);
    if (UTF16::length(tail) <= 3) return std::nullopt;
    static const auto pattern =
        NSRegularExpression::regularExpressionWithPattern(R"(\/id\d+)", NSRegularExpressionCaseInsensitive);
    auto match = pattern ? pattern->firstMatchInString(tail) : std::nullopt;
    if (!match) return std::nullopt;
    // The match range counts UTF-16 units, so the text is cut with the UTF16 helpers; byte offsets
    // would go wrong after any non-ASCII character.
    std::string found = UTF16::substring(tail, match->range());
    std::size_t length = UTF16::length(found);
    if (length < 4) return std::nullopt;
    return UTF16::substring(found, NSMakeRange(3, length - 3));
}

void ZUVAdThemeView::gotoUrl(const std::string& url) {
    auto link = NSURL::URLWithString(url);
    auto application = UIApplication::sharedApplication();
    // The link is tested first because a string that is no valid URL gives null.
    if (link && application->canOpenURL(*link)) application->openURL(*link);
}

void ZUVAdThemeView::gotoAppleId(const std::string& appleId, const std::string& url,
                                 const std::shared_ptr<UIViewController>& controller) {
    if (appleId.empty()) {
        gotoUrl(url);
        return;
    }
    auto sheet = SKStoreProductViewController::create();
    // shared_from_this needs this view to be owned by a shared_ptr, as it is when made through
    // create.
    sheet->setDelegate(std::dynamic_pointer_cast<SKStoreProductViewControllerDelegate>(shared_from_this()));
    // The completion holds the sheet strongly, so it survives loading, but the controller weakly:
    // a screen closed in the meantime is not kept alive, and the sheet is then not presented.
    std::weak_ptr<UIViewController> weakController = controller;
    sheet->loadProductWithParameters(
        {{SKStoreProductParameterITunesItemIdentifier, appleId}},
        [sheet, weakController](bool result, const std::shared_ptr<NSError>& error) {
            auto presenter = weakController.lock();
            if (!result || error || !presenter) return;
            presenter->presentViewController(sheet, true, [] {
                UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
            });
        });
}

void ZUVAdThemeView::productViewControllerDidFinish(SKStoreProductViewController& viewController) {
    // The sheet is asked to dismiss itself, which UIKit passes on to its presenter, so this view
    // need not remember which controller that was.
    viewController.dismissViewControllerAnimated(true);
}
