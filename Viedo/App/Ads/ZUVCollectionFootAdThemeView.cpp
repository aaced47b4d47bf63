/*
 * Fills the footer's banner from a roll item and opens that item on a tap. setInfo keeps the item
 * in info_ and gotoAdEvent reads it back; both switch on its type, so a new type needs a case in
 * each. The screen to push on is looked up through the responder chain at the moment of the tap.
 * For an ad, the banner's gotoAdInfo both opens the target and reports the click, while the other
 * types are reported here through trackItemOpened.
 */
#include "App/Ads/ZUVCollectionFootAdThemeView.h"

#include <optional>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

constexpr double kLineHeight = 0.5;
constexpr uint32_t kLineColour = 0xE8E8E8;

std::string textOrEmpty(const std::string& text) { return NSNull_m::isNull(text) ? "" : text; }

void trackItemOpened(const std::string& position, const std::string& item) {
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, position, Json{{"s0002", item}});
}

}  // namespace

std::shared_ptr<ZUVCollectionFootAdThemeView> ZUVCollectionFootAdThemeView::create(CGRect frame) {
    return createObject<ZUVCollectionFootAdThemeView>(
        [&](ZUVCollectionFootAdThemeView& view) { return view.initWithFrame(frame); });
}

bool ZUVCollectionFootAdThemeView::initWithFrame(CGRect frame) {
    if (!UICollectionReusableView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::clearColor());
    lineViewTop_ = UIView::create();
    lineViewTop_->setBackgroundColor(UIColor::colorWithRGBValue(kLineColour));
    addSubview(lineViewTop_);
    adThemeView = ZUVAdThemeView::create();
    // The recogniser names its action by string, which lookupAction resolves; the two spellings
    // have to stay the same.
    adThemeView->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "gotoAdEvent"));
    addSubview(adThemeView);
    lineViewBottom = UIView::create();
    lineViewBottom->setBackgroundColor(UIColor::colorWithRGBValue(kLineColour));
    addSubview(lineViewBottom);
    return true;
}

double ZUVCollectionFootAdThemeView::heightForFoot() {
    double width = UIScreen::mainScreen()->bounds().size.width;
    // On a screen 375 wide the banner is 375 - 12 = 363 wide and so about 130 high, and the footer
    // is 130 + 20 = 150. layoutSubviews takes the same insets off again, so the banner keeps its
    // proportion only in a footer of this height.
    return ZUVAdThemeView::heightLimitWidth(width - 2 * kSideInset) + 2 * kVerticalInset;
}

void ZUVCollectionFootAdThemeView::layoutSubviews() {
    UICollectionReusableView::layoutSubviews();
    CGSize size = bounds().size;
    lineViewTop_->setFrame(CGRectMake(0, 0, size.width, kLineHeight));
    adThemeView->setFrame(CGRectMake(kSideInset, kVerticalInset, size.width - 2 * kSideInset,
                                     size.height - 2 * kVerticalInset));
    lineViewBottom->setFrame(CGRectMake(0, size.height - kLineHeight, size.width, kLineHeight));
}

void ZUVCollectionFootAdThemeView::setInfo(const std::shared_ptr<NSObject>& object) {
    auto item = std::dynamic_pointer_cast<ZUVRollModel>(object);
    if (!item) return;
    // Kept before the type is checked: with an unknown type the old picture stays, but a tap does
    // nothing instead of opening the old item. A null or foreign object has already returned and
    // leaves the previous item in place.
    info_ = item;
    const char* badge = nullptr;
    std::string caption;
    std::string picture;
    switch (item->type) {
        case ZUVRollTypeTopic: badge = "adtheme_theme"; break;
        case ZUVRollTypeVideo: badge = "adtheme_video"; break;
        case ZUVRollTypeLiveRoom: badge = "adtheme_live"; break;
        case ZUVRollTypeAdWebPage: badge = "tuiguang"; break;
        default: return;
    }
    if (item->type == ZUVRollTypeAdWebPage) {
        // An ad item without its ad shows an empty banner.
        const auto& ad = item->adInfo;
        caption = ad ? textOrEmpty(ad->title) : "";
        picture = ad ? ad->showUrl : "";
        // Setting the item is what counts as showing the ad. The collection view reuses footers
        // and may set the same item again, so the once-per-record form is used.
        if (ad) ad->trackShownOnce();
    } else {
        caption = textOrEmpty(item->desc);
        picture = item->imgUrl;
    }
    // badge cannot be null here, since the default case has returned.
    adThemeView->imageViewTuiGuang->setImage(UIImage::imageNamed(badge));
    adThemeView->labelDesc->setText(caption);
    UIImageView_RetryLoad::loadImageWithURL_Retry(adThemeView->imageViewContent,
                                                  NSURL_Encode::URLWithEncodeString(picture),
                                                  ZUVDataManager::sharedDataManager()->imageAdHolder());
}

std::shared_ptr<UIViewController> ZUVCollectionFootAdThemeView::hostController() const {
    // The walk starts above this view and goes up through its superviews to the controller that
    // holds them. A footer outside any view hierarchy finds none and gives null.
    for (auto responder = nextResponder(); responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(responder)) return controller;
    return nullptr;
}

void ZUVCollectionFootAdThemeView::gotoAdEvent() {
    if (!info_) return;
    auto host = hostController();
    auto navigation = host ? host->navigationController() : nullptr;
    // The item's y names the place of the tap; a y of 3 gives "A01:3".
    std::string position = "A01:" + std::to_string(info_->y);
    switch (info_->type) {
        case ZUVRollTypeTopic: {
            // Only the id and the name are filled in; the topic's other fields keep their
            // defaults.
            auto topic = ZUVHomeTopicModel::create();
            topic->tid = info_->tid;
            topic->name = info_->name;
            auto page = ZUVThemeCarouselController::create();
            page->setInfoTopic(topic);
            // Without a navigation controller nothing is pushed, yet the tap is still reported
            // below.
            if (navigation) navigation->pushViewController(page, true);
            trackItemOpened(position, FormatStatPosition("A09", info_->tid));
            break;
        }
        case ZUVRollTypeVideo: {
            auto video = ZUVViedoInfo::create();
            video->vid = info_->vid;
            auto play = ZUVPlayController::create();
            play->setInfoViedo(video);
            if (navigation) navigation->pushViewController(play, true);
            trackItemOpened(position, "A10");
            break;
        }
        case ZUVRollTypeAdWebPage:
            // No trackItemOpened here, because gotoAdInfo records the click itself and a second
            // report would count the tap twice. It also accepts a null host, using the window's
            // root controller, and ignores an item without its ad. The true stops the shared
            // player when a web page is pushed.
            adThemeView->gotoAdInfo(info_->adInfo, host, true);
            break;
        case ZUVRollTypeLiveRoom:
            openLiveRoom(position);
            break;
        default:
            break;
    }
}

void ZUVCollectionFootAdThemeView::openLiveRoom(const std::string& position) {
    // The tap ends at the login view: nothing is looked up or reported, and the position is not
    // kept, so the user has to tap again after signing in.
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    // The lookup may outlive the footer, so it gets a weak reference and a function instead of a
    // navigation controller. The function finds the controller when it is called, and gives null
    // if the footer is gone or no longer on a screen.
    std::weak_ptr<ZUVCollectionFootAdThemeView> weakSelf =
        std::static_pointer_cast<ZUVCollectionFootAdThemeView>(shared_from_this());
    ZUVLiveRoomLookup::lookUp(
        info_->memberid,
        [weakSelf]() -> std::shared_ptr<UINavigationController> {
            auto self = weakSelf.lock();
            auto host = self ? self->hostController() : nullptr;
            return host ? host->navigationController() : nullptr;
        },
        position);
    // Reported once the lookup has been started, whatever it finds.
    trackItemOpened(position, "A26");
}

bool ZUVCollectionFootAdThemeView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCollectionFootAdThemeView> actions{
        {"gotoAdEvent", &ZUVCollectionFootAdThemeView::gotoAdEvent}};
    // Names not in the table go on to the base class, so inherited actions keep working.
    return actions.find(this, name, handler) || UICollectionReusableView::lookupAction(name, handler);
}
