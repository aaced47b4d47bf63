// The home tab's no-network banner and the app notifications it follows.
#include "ApplicationState.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "Reachability.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITabBarController.h"

namespace {

constexpr double kBannerTop = 64;
constexpr double kBannerHeight = 35;

// Only a status of "not reachable" counts as offline: a monitor that has
// not finished its first check does not show the banner.
bool networkReachable() {
    return Reachability::sharedReachability()->currentStatus() != ReachabilityStatusNotReachable;
}

}  // namespace

void ZUVHomePageController::configNotiView() {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto banner = UIView::create(CGRectMake(0, kBannerTop, width, kBannerHeight));
    banner->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5C3C1));
    view()->addSubview(banner);

    auto label = UILabel::create();
    label->setText(kNoNetworkText);
    label->setFont(MakeSystemFont(14));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    label->setTextAlignment(NSTextAlignmentCenter);
    banner->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        // Centres icon and label as a pair. The icon adds 20 points and a gap of 2 on the left, so
        // the label moves right by half of that 22, which is 11.
        make.centerX.equalTo(banner).offset(11);
        make.centerY.equalTo(banner);
    });

    auto icon = UIImageView::createWithImage(UIImage::imageNamed("no_net"));
    banner->addSubview(icon);
    icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(20, 20));
        make.right.equalTo(label->mas_left()).offset(-2);
        make.centerY.equalTo(banner);
    });

    // Stored before the placing below, which fetches the banner through notiView() and returns
    // early when there is none.
    notiView_ = banner;
    notiLabel_ = label;
    const bool reachable = networkReachable();
    placeNotiViewReachable(reachable);
    // The first state is set without animation. A banner hidden here stays so until netWorkChanged
    // finds the network down.
    banner->setHidden(reachable);
}

// Moves banner and pager together so that they do not overlap. Online the banner goes to 0 and the
// pager starts at 64; offline the banner fills 64 to 99 and the pager starts at 64 + 35 = 99.
// collectionView_ has to exist before this is called.
void ZUVHomePageController::placeNotiViewReachable(bool reachable) {
    auto banner = notiView();
    if (!banner) return;
    CGRect frame = banner->frame();
    // Out of the way: moved up behind the navigation bar, which lies in front.
    frame.origin.y = reachable ? 0 : kBannerTop;
    banner->setFrame(frame);
    CGRect pager = collectionView_->frame();
    pager.origin.y = reachable ? kBannerTop : kBannerTop + kBannerHeight;
    collectionView_->setFrame(pager);
}

void ZUVHomePageController::netWorkChanged(const NSObjectPtr&) {
    std::weak_ptr<ZUVHomePageController> weak = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    // The status is read after the delay instead of being taken from the notification, so a drop
    // that recovers in the meantime does not bring up the banner.
    DispatchQueue::main()->after(kNetworkRecheckDelay, [weak] {
        auto self = weak.lock();
        if (!self || !self->notiView()) return;
        // Shared by both outcomes. It leaves the banner at alpha 0.3 behind the navigation bar and
        // does not hide it, so the showing step has to restore the alpha.
        auto hideBanner = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->placeNotiViewReachable(true);
            if (auto banner = self->notiView()) banner->setAlpha(0.3);
        };
        if (networkReachable()) {
            UIView::animateWithDuration(0.5, hideBanner);
            return;
        }
        // Offline the banner is a passing notice: it slides in over 0.3 seconds, stays for
        // kBannerShowTime, then slides out over 0.5. The way out does not ask for the status
        // again, so the pager returns to 64 even if the network is still down.
        UIView::animateWithDuration(
            0.3,
            [weak] {
                auto self = weak.lock();
                if (!self) return;
                auto banner = self->notiView();
                if (!banner) return;
                // Needed when the page was built online, since configNotiView hid the banner then
                // and a move alone would not show it.
                banner->setHidden(false);
                banner->setAlpha(1);
                self->placeNotiViewReachable(false);
            },
            [hideBanner](bool) {
                // Waits on the clock, not as an animation delay, so that the
                // banner's place says what is on screen meanwhile.
                DispatchQueue::main()->after(kBannerShowTime,
                                             [hideBanner] { UIView::animateWithDuration(0.5, hideBanner); });
            });
    });
}

void ZUVHomePageController::addNotification() {
    auto self = shared_from_this();
    AddNotificationObserver(self, "appBecomeActiveNotification", UIApplicationDidBecomeActiveNotification);
    AddNotificationObserver(self, "notification_LoginByTokenSuccess", KeyNotification_LoginByTokenSuccess);
    // The colon belongs to the name: this handler takes the notification, the two above take
    // nothing.
    AddNotificationObserver(self, "netWorkChanged:", kNetEnviromentChangedNotification);
}

// Gives the tab bar controller only while it is alone on the navigation stack. With a screen
// pushed over it the count is 2 and the result is null, which makes both app notification handlers
// below leave the covered home page as it is.
std::shared_ptr<UITabBarController> ZUVHomePageController::soleTabBarController() const {
    auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().size() != 1) return nullptr;
    return std::dynamic_pointer_cast<UITabBarController>(navigation->viewControllers().front());
}

void ZUVHomePageController::appBecomeActiveNotification() {
    auto tabs = soleTabBarController();
    if (!tabs) return;
    if (tabs->selectedIndex() == 0 && recommend_) recommend_->refreshScrollPageVideoUrls();
    // The cast gives null when the page selected in the home bar is of another kind, so the reload
    // is limited to a live page. Unlike the line above, this does not depend on which tab is
    // selected.
    auto live = std::dynamic_pointer_cast<ZUVOneLiveController>(pageViewControllerAtIndex(barSort_->bar()->selectIndex()));
    if (live) live->loadInfoIsFirstTime();
}

void ZUVHomePageController::notification_LoginByTokenSuccess() {
    auto tabs = soleTabBarController();
    // Stricter than appBecomeActiveNotification: the home tab must be selected and, below, the
    // recommend page must be the one chosen in its bar. Otherwise the login changes nothing here.
    if (!tabs || tabs->selectedIndex() != 0) return;
    auto page = pageViewControllerAtIndex(barSort_->bar()->selectIndex());
    if (auto recommend = std::dynamic_pointer_cast<ZUVRecommendController>(page)) recommend->loginSuccess();
}
