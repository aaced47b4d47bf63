/*
 * Builds the play screen and runs its lifecycle: a table with the video's mask in its header, a
 * foot bar below it, the navigation bar and the reward strip that the table later places in a row.
 * The record should be set before the view loads, since the header takes its height from it. Taps
 * arrive as action names that lookupAction resolves, while shares, sign-ins, downloads and blocks
 * arrive as notifications. Appearing loads the record if needed, and leaving stops the player
 * unless isNeedBackGoOnPaly asks for playback to resume on return.
 */
#include "UI/Player/ZUVPlayController.h"

#include "CALayer.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayDiscussSubtitleCell.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayViedoInfoLoadingCell.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Reward/ZUVRewardVideoView.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UILongPressGestureRecognizer.h"
#include "UIMenuController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr const char* kPlayFollowNotification = "KeyNotification_FollowUnFollow";
constexpr const char* kPlayShareNotification = "KeyNotification_ShareVideoSuccess";

CGSize playScreenSize() { return UIScreen::mainScreen()->bounds().size; }

}  // namespace

ZUVPlayController::~ZUVPlayController() {
    // Observers are registered under the raw this pointer, so they must be dropped before the
    // object's memory goes.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    // The strip exists only once viewDidLoad has run, hence the check for a controller that was
    // never shown.
    if (rewardVideoView_) rewardVideoView_->invalidateTimer();
    // The shared player is stopped by the base unless ignoreDealloc.
}

// Needs a controller already owned by a shared_ptr, so it can't be used in the constructor or the
// destructor.
std::weak_ptr<ZUVPlayController> ZUVPlayController::weakSelf() {
    return std::static_pointer_cast<ZUVPlayController>(shared_from_this());
}

// Stores the record and the height only; views already built aren't refreshed. A null record
// leaves the last height in place.
void ZUVPlayController::setInfoViedo(std::shared_ptr<ZUVViedoInfo> video) {
    infoViedo_ = std::move(video);
    if (infoViedo_) heightPlayView_ = infoViedo_->heightForVideoPlayView();
}

// This test decides whether the loaded table has any sections and whether the action panel may
// offer a download.
bool ZUVPlayController::hasPlayUrl() const { return infoViedo_ && !infoViedo_->mp4Url.empty(); }

// --- The view tree.

void ZUVPlayController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFAFAFA));
    // Created without a check elsewhere: viewWillAppear and the follow observer both dereference
    // it, so it must exist before either can run.
    modelController_ = ZUVPlayControllerModel::create();
    // Without a usable height from the record the play area becomes a square: on a screen 375 wide
    // it is 375 high.
    if (heightPlayView_ <= 0) heightPlayView_ = playScreenSize().width;
    // The order is fixed by what each step uses: the header is hung on the table, and the table's
    // bottom is tied to the top of the foot bar, so the constraints wait until both exist.
    buildTableView();
    buildHeaderView();
    buildFootView();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.left | make.right).equalTo(view());
        make.bottom.equalTo(footInputView_->mas_top());
    });
    buildNavigationBar();
    buildRewardVideoView();
    // Registered last, so that a notification finds the table, foot bar and mask already built.
    addObservers();
}

void ZUVPlayController::buildRewardVideoView() {
    // The strip is built once, without rewards and outside the view tree; infoSectionCell gives it
    // its width, its data and its place.
    rewardVideoView_ = ZUVRewardVideoView::create(CGRectMake(0, 0, playScreenSize().width, kRewardRowHeight));
    rewardVideoView_->setDuration(kRewardScrollInterval);
    rewardVideoView_->setIsAutoScroll(true);
    rewardVideoView_->setMode(1);
    rewardVideoView_->setDelegate(std::weak_ptr<ZUVRewardVideoViewDelegate>(
        std::static_pointer_cast<ZUVPlayController>(shared_from_this())));
}

void ZUVPlayController::buildTableView() {
    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setEstimatedRowHeight(60);
    tableView_->setTableFooterView(UIView::create());
    auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
    // The controller owns the table, so the table's delegate and data source point back weakly to
    // avoid a cycle.
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    // The identifiers come from the cell types, and both playDequeue and the template height code
    // look them up the same way. A type left out here can't be dequeued or measured.
    tableView_->registerClassForCellReuseIdentifier<ZUVPlayViedoInfoCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVPlayViedoInfoCell>());
    tableView_->registerClassForCellReuseIdentifier<ZUVPlayDiscussCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVPlayDiscussCell>());
    tableView_->registerClassForCellReuseIdentifier<ZUVPlayViedoInfoLoadingCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVPlayViedoInfoLoadingCell>());
    tableView_->registerClassForCellReuseIdentifier<ZUVPlayRelatedRecommendCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVPlayRelatedRecommendCell>());
    tableView_->registerClassForCellReuseIdentifier<ZUVPlayDiscussTitleCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVPlayDiscussTitleCell>());
    tableView_->registerClassForCellReuseIdentifier<ZUVPlayDiscussSubtitleCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVPlayDiscussSubtitleCell>());
    // The action text must have an entry in lookupAction, which is how the gesture reaches its
    // method.
    gestureLong_ = UILongPressGestureRecognizer::create(self, "gestureLong:");
    gestureLong_->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(self));
    tableView_->addGestureRecognizer(gestureLong_);
    view()->addSubview(tableView_);
}

void ZUVPlayController::buildHeaderView() {
    headerView_ = UIView::create(CGRectMake(0, 0, playScreenSize().width, heightPlayView_));
    headerView_->setBackgroundColor(UIColor::clearColor());
    viedomaskView_ = ZUVPlayViedoMaskView::create();
    auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
    viedomaskView_->setDelegate(std::weak_ptr<ZUVPlayViedoMaskViewDelegate>(self));
    viedomaskView_->buttonPlay()->addTarget(self, "clickHeaderPlayViedo", UIControlEventTouchUpInside);
    // The screen may be opened before a record is set, and the mask then starts without an item.
    if (infoViedo_) viedomaskView_->setItem(infoViedo_);
    placeMaskInHeader();
    // Done after the frame and content are set, because a table takes the header's height from its
    // frame when it is assigned.
    tableView_->setTableHeaderView(headerView_);
}

void ZUVPlayController::placeMaskInHeader() {
    // The mask may sit in another view by the time this runs again, so it is brought back to the
    // header first.
    if (viedomaskView_->superview() != headerView_) headerView_->addSubview(viedomaskView_);
    // Remaking drops the earlier constraints. Merely adding new ones would leave two heights in
    // conflict once heightPlayView_ has changed.
    viedomaskView_->mas_remakeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(headerView_);
        make.height.equalTo(heightPlayView_);
    });
}

void ZUVPlayController::buildFootView() {
    auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
    footInputView_ = ZUVPlayVideoFootView::create(CGRectMake(0, 0, playScreenSize().width, kFootHeight));
    footInputView_->setSpecialList(true);
    footInputView_->setBackgroundColor(UIColor::whiteColor());
    footInputView_->layer()->setBorderWidth(0.5);
    footInputView_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    // A hidden view still takes part in layout, so the table ends above the foot bar from the
    // start and doesn't jump when the bar is shown.
    footInputView_->setHidden(true);
    footInputView_->setPlaceHolder(std::nullopt);
    footInputView_->buttonTipIcon()->setHidden(true);
    footInputView_->textViewInput()->setDelegate(std::weak_ptr<UITextViewDelegate>(self));
    // The names given here must match the keys in lookupAction exactly, including the colon where
    // there is one.
    footInputView_->buttonSend()->addTarget(self, "buttonSendDiscuss", UIControlEventTouchUpInside);
    footInputView_->buttonNumberLove()->buttonClick()->addTarget(self, "clickLikeViedo:", UIControlEventTouchUpInside);
    footInputView_->buttonShare()->buttonClick()->addTarget(self, "buttonShareClick:", UIControlEventTouchUpInside);
    footInputView_->buttonTipIcon()->addTarget(self, "buttonTipIconClick:", UIControlEventTouchUpInside);
    footInputView_->giftButton()->addTarget(self, "buttonGiftList:", UIControlEventTouchUpInside);
    view()->addSubview(footInputView_);
    footInputView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(view());
        make.height.equalTo(kFootHeight);
    });
}

void ZUVPlayController::buildNavigationBar() {
    navBar_ = bar();
    navBar_->setBackgroundColor(UIColor::clearColor());
    navBar_->addLeftImage(UIImage::imageNamed("play_back"), "backAction");
    // The middle of the bar starts fully transparent, so only the buttons show over the video.
    if (auto middle = navBar_->middleView()) middle->setAlpha(0);
    // Called after navBar_ is set, since the method returns before adding the report button when
    // there is no bar.
    setNotExistVideo(false);
    addZUVNavigationBar();
}

// Each callback holds the controller weakly, so a notification that arrives while it is going away
// does nothing. All are registered under this, which lets the destructor remove them in one call.
void ZUVPlayController::addObservers() {
    auto center = NSNotificationCenter::defaultCenter();
    auto weak = weakSelf();
    center->addObserver(this, kPlayFollowNotification, [weak](const auto& notification) {
        // Follow changes elsewhere redraw this screen at its next appearance.
        if (auto self = weak.lock()) self->modelController_->changeFollowStatusNotification(notification, self->infoViedo_);
    });
    center->addObserver(this, kPlayShareNotification, [weak](const std::shared_ptr<NSNotification>& notification) {
        auto self = weak.lock();
        // Only the vid is passed on; notificationShareSuccess checks that it is this screen's
        // video.
        if (self && notification) self->notificationShareSuccess(notification->userInfoValue("vid"));
    });
    center->addObserver(this, ZUVLoginService::kLoginSuccessNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->notification_loginsuccess();
    });
    center->addObserver(this, ZUVShareView::kDidStartDownloadNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->downloadNotify();
    });
    center->addObserver(this, ZUVShareView::kAddBlackNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->notificationAddBlack();
    });
    center->addObserver(this, UIMenuControllerWillHideMenuNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->notificationHideMenu();
    });
}

// Switches between the loading row and the loaded sections. The flag must change before the
// reload, because the data source methods read it. Before the view has loaded only the flag is
// kept, and an unchanged value causes no reload.
void ZUVPlayController::setIsLoadinginfo(bool loading) {
    if (isLoadinginfo_ == loading) return;
    isLoadinginfo_ = loading;
    if (!tableView_) return;
    tableView_->setTableHeaderView(headerView_);
    // Clears whatever footer belonged to the former state, such as the no-comment view.
    tableView_->setTableFooterView(nullptr);
    placeMaskInHeader();
    tableView_->reloadData();
}

// A video that is gone loses its right button, and loadFailedView picks its text by this flag. A
// value set before the view loads doesn't last, as buildNavigationBar sets it to false.
void ZUVPlayController::setNotExistVideo(bool gone) {
    notExistVideo_ = gone;
    if (!navBar_) return;
    if (gone) {
        navBar_->addRightBauttonWithCustomView(nullptr);
        return;
    }
    navBar_->addRightImage(UIImage::imageNamed("report"), "reportViedo");
    // For a priced video both sides of the bar are made fully opaque, so that back and report can
    // be seen.
    if (infoViedo_ && infoViedo_->price >= 1) {
        if (auto left = navBar_->leftView()) left->setAlpha(1);
        if (auto right = navBar_->rightView()) right->setAlpha(1);
    }
}

const UIViewPtr& ZUVPlayController::footerNoDiscussView() {
    // Built on first use and then kept, so its layout stays that of the screen width at that
    // moment.
    if (footerNoDiscussView_) return footerNoDiscussView_;
    const double width = playScreenSize().width;
    const double top = ZUVCommonDefine::changeHeight(30);
    footerNoDiscussView_ = UIView::create(CGRectMake(0, 0, width, top + 32 + 15));
    footerNoDiscussView_->setBackgroundColor(UIColor::clearColor());
    auto font = MakeSystemFont(14);
    auto label = UILabel::create();
    label->setText(kNoCommentText);
    label->setFont(font);
    label->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    label->setTextAlignment(NSTextAlignmentLeft);
    footerNoDiscussView_->addSubview(label);
    // The starting x depends on the measured text. On a screen 320 wide with text 98 wide it is
    // 160 - 60 = 100, so the icon spans 100 to 130 and the text begins at 135.
    const double x = width / 2 - (label->sizeThatFits(CGSizeZero).width + 22) / 2;
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(footerNoDiscussView_).offset(top);
        make.right.equalTo(footerNoDiscussView_);
        make.left.equalTo(footerNoDiscussView_).offset(x + 35);
    });
    auto icon = UIImageView::create();
    icon->setImage(UIImage::imageNamed("discuss_no_icon"));
    footerNoDiscussView_->addSubview(icon);
    icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(footerNoDiscussView_).offset(x);
        make.centerY.equalTo(label);
        make.width.equalTo(30);
        make.height.equalTo(17);
    });
    return footerNoDiscussView_;
}

const std::shared_ptr<ZUVLoadFailedView>& ZUVPlayController::loadFailedView() {
    if (!loadFailedView_) {
        // Made on first use with the table's bounds at that time, so the table must exist by then.
        loadFailedView_ = ZUVLoadFailedView::create(tableView_->bounds());
        auto weak = weakSelf();
        loadFailedView_->blockAgainEvent = [weak] {
            if (auto self = weak.lock()) self->beginLoadVideoInfo();
        };
    }
    // Set at each call, not just at creation, because the same view serves both a missing video
    // and a lost network. Call setNotExistVideo before asking for the view.
    loadFailedView_->labelDesc->setText(notExistVideo_ ? kVideoGoneText : kNoNetworkText);
    return loadFailedView_;
}

// --- Lifecycle.

void ZUVPlayController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    // Lets several changes made while the screen was away end in one reload; clearing the flag
    // spares later appearances.
    if (modelController_->needReloadData) {
        tableView_->reloadData();
        modelController_->needReloadData = false;
    }
}

void ZUVPlayController::viewDidAppear(bool animated) {
    UIPlayerViewController::viewDidAppear(animated);
    setNeedsStatusBarAppearanceUpdate();
    if (infoViedo_ && ZUVDataManager::sharedDataManager()->isVideoInBlackList(infoViedo_->vid)) {
        std::weak_ptr<ZUVAlertDelegate> delegate =
            std::static_pointer_cast<ZUVAlertDelegate>(std::static_pointer_cast<ZUVPlayController>(shared_from_this()));
        ZUVAlert::create(std::nullopt, kBlackListedText, delegate, {"确定"})->show();
        // A blocked video goes no further: no keyboard handling, loading or playback. Answering
        // the alert pops the screen in clickedButtonAtIndex.
        return;
    }
    addKeyboard();
    // Runs at each appearance until hasLoadInfo is set, so coming back to the screen tries again
    // after a load that didn't finish.
    if (!hasLoadInfo) beginLoadVideoInfo();
    auto weak = weakSelf();
    // viewDidDisappear leaves this observer in place when playback is to resume, so it is removed
    // first; otherwise the end of a video would be handled twice.
    NSNotificationCenter::defaultCenter()->removeObserver(this, KeyNotification_PlayEnd_ZUVPlayerConfig);
    NSNotificationCenter::defaultCenter()->addObserver(this, KeyNotification_PlayEnd_ZUVPlayerConfig, [weak](const auto&) {
        if (auto self = weak.lock()) self->notification_playEndVideo();
    });
    // Resumes once after a return. Resetting the flag matters, as viewWillDisappear would
    // otherwise skip stopping the player the next time.
    if (hasLoadInfo && isNeedBackGoOnPaly) {
        play();
        isNeedBackGoOnPaly = false;
    }
    auto player = playerView();
    // A player found paused is put back on this screen's mask and goes on from there, keeping its
    // own cover image.
    if (player->state() == ZUVPlayerStatePaused)
        goonPlayDependView(viedomaskView_, viedomaskView_->frame(), 0, player->imgUrlCover);
}

void ZUVPlayController::viewWillDisappear(bool animated) {
    UIPlayerViewController::viewWillDisappear(animated);
    // With the flag set, the player is left as it is and viewDidAppear takes up playback on
    // return.
    if (isNeedBackGoOnPaly) return;
    stop();
    UIMenuController::sharedMenuController()->setMenuVisibleAnimated(false, true);
}

void ZUVPlayController::viewDidDisappear(bool animated) {
    UIPlayerViewController::viewDidDisappear(animated);
    if (isNeedBackGoOnPaly) return;
    // The player is shared between screens, so one that is out of sight must not react to the end
    // of another screen's video.
    NSNotificationCenter::defaultCenter()->removeObserver(this, KeyNotification_PlayEnd_ZUVPlayerConfig);
}

void ZUVPlayController::backAction() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUVPlayController::reloadUIData() { tableView_->reloadData(); }

// Resolves the action names given to buttons, gestures and bar items. A new action needs an entry
// here under the same spelling, or the lookup falls through to the base class. The table is static
// and built once, and this is passed at each search.
bool ZUVPlayController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayController> actions{
        {"backAction", &ZUVPlayController::backAction},
        {"reportViedo", &ZUVPlayController::reportViedo},
        {"clickHeaderPlayViedo", &ZUVPlayController::clickHeaderPlayViedo},
        {"clickLikeViedo:", &ZUVPlayController::clickLikeViedo},
        {"buttonShareClick:", &ZUVPlayController::buttonShareClick},
        {"buttonGiftList:", &ZUVPlayController::buttonGiftList},
        {"buttonAddFollowClick:", &ZUVPlayController::buttonAddFollowClick},
        {"gotoVideoPersonInfo", &ZUVPlayController::gotoVideoPersonInfo},
        {"buttonSendDiscuss", &ZUVPlayController::buttonSendDiscuss},
        {"buttonTipIconClick:", &ZUVPlayController::buttonTipIconClick},
        {"clickLikeViedoDiscuss:", &ZUVPlayController::clickLikeViedoDiscuss},
        {"gestureLong:", &ZUVPlayController::gestureLong},
        {"gotoDiscussPersonInfo:", &ZUVPlayController::gotoDiscussPersonInfo},
        {"refreshFooter", &ZUVPlayController::refreshFooter},
        {"tapViewToDismissInput", &ZUVPlayController::tapViewToDismissInput}};
    // This class's table is searched first, so an entry here wins over one of the same name in the
    // base, which is asked only when nothing was found.
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}
