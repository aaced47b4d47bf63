/*
 * Builds another user's centre screen, loads the person's details and handles following.
 * viewDidLoad assembles the views and starts the refresh header, whose callback requests the
 * details and reloads the selected page's list. A good reply replaces userInfo_, the state that
 * the header, counts, follow button and later requests read. Follow and unfollow requests both end
 * in changeRelation, which updates the person and informs the delegate and observers. Request
 * callbacks hold the controller weakly, so a reply that comes after the screen is gone does
 * nothing.
 */
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIView+Screenshot.h"
#include "Common/PhotoBrowser/ZUVAvatarPhotoBrowser.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Log.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Follow/ZUVFavorCollectionViewController.h"
#include "UI/Follow/ZUVNestedScroll.h"
#include "UI/Follow/ZUVQnTabView.h"
#include "UI/Follow/ZUVUserVideoViewController.h"
#include "UI/PersonalCenter/Views/ZUVPersonalHeaderView.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

double centreScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The two tabs: the person's videos (a table) and favourites (a grid).
Json centreTabConfig() {
    // The positions must agree with contentType_: selectIndex stores the tab index there, and the
    // rest of the controller treats 1 as favourites and other values as videos. showCounts lists
    // its two numbers in this order too.
    return Json::array({{{"title", "发布的视频"},
                         {"icon", "video_icon"},
                         {"view", ZUVQnTabView::kVideoPageClass},
                         {"position", 0},
                         {"viewFlag", 0}},
                        {{"title", "收藏的视频"},
                         {"icon", "collectIcon_center"},
                         {"view", ZUVQnTabView::kFavorPageClass},
                         {"position", 1},
                         {"viewFlag", 1}}});
}

std::string centreCount(int64_t count) { return NSString_Extension::stringForCount_W(count); }

}  // namespace

ZUVOtherCenterController::~ZUVOtherCenterController() {
    auto center = NSNotificationCenter::defaultCenter();
    // Passes the raw pointer, because shared_from_this() no longer works inside a destructor.
    // Naming no sender removes the registrations without needing tabView_, which is null if the
    // view was never loaded.
    center->removeObserver(this, ZUVNestedScroll::kLeaveTopNotification);
    center->removeObserver(this, ZUVNestedScroll::kHorizonSlipingNotification);
}

// shared_from_this() yields a base-class pointer, so the cast restores the type needed for the
// delegate interfaces and weak captures. The controller must already be owned by a shared_ptr, so
// this cannot be used in the constructor.
std::shared_ptr<ZUVOtherCenterController> ZUVOtherCenterController::sharedSelf() {
    return std::static_pointer_cast<ZUVOtherCenterController>(shared_from_this());
}

// Turns the action names given to gestures, buttons and observers into methods. Each key must
// match the string used at registration, trailing colon included. Names not found here, such as
// the bar's "backAction", go on to the base class.
bool ZUVOtherCenterController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVOtherCenterController> actions{
        {"clickFollowButton", &ZUVOtherCenterController::clickFollowButton},
        {"tapUserIcon:", &ZUVOtherCenterController::tapUserIcon},
        {"clickTableHeaderSign", &ZUVOtherCenterController::clickTableHeaderSign},
        {"scrollToTopAction", &ZUVOtherCenterController::scrollToTopAction},
        {"leaveTop:", &ZUVOtherCenterController::leaveTop},
        {"horizonSliping:", &ZUVOtherCenterController::horizonSliping}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// --- Building

void ZUVOtherCenterController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Makes the first good reply fill in the whole header; configUserInfo clears it afterwards.
    isFirstLoadUserInfo_ = true;
    // Zero would hold the outer table at its top until a page first
    // scrolled: the header could neither be dragged away nor pulled.
    canRefresh_ = true;
    headerBackImage_ = "mycenter_defaultBack";
    // The order counts: the table's cell hosts tabView_, the header is installed in tableView_,
    // and the bar cuts its picture from the header. The observers also need tabView_ as their
    // sender.
    buildTabView();
    buildTable();
    buildHeader();
    auto center = NSNotificationCenter::defaultCenter();
    auto self = shared_from_this();
    // Limited to this screen's tab view, so a second centre on the navigation stack does not react
    // to the first one's drags.
    center->addObserver(self, "leaveTop:", ZUVNestedScroll::kLeaveTopNotification, tabView_);
    center->addObserver(self, "horizonSliping:", ZUVNestedScroll::kHorizonSlipingNotification, tabView_);
    buildNavigationBar();

    // The controller owns the refresh header, which keeps this callback; a strong capture would
    // close a cycle and neither would be freed.
    std::weak_ptr<ZUVOtherCenterController> weak = sharedSelf();
    refreshView_ = ZUVRefreshDownHeader::configRefreshHeader(tableView_, [weak] {
        if (auto controller = weak.lock()) controller->refreshAction();
    });
    view()->addSubview(refreshView_);
    refreshView_->beginHeaderRefresh();
}

void ZUVOtherCenterController::buildTabView() {
    tabView_ = ZUVQnTabView::create(centreTabConfig(), shared_from_this());
    // Weak because the controller owns the tab view, and a strong link back would keep both alive.
    tabView_->delegate = std::weak_ptr<ZUVQnTabViewDelegate>(sharedSelf());
    // The pages push their play screens on this screen's navigation stack.
    for (const auto& page : tabView_->pages()) addChildViewController(page);
    if (auto videos = tabView_->userVideoViewVc()) videos->configAutoPlayTableView(videos->tableView());
}

void ZUVOtherCenterController::buildTable() {
    tableView_ = ZUVHeaderTouchRecognizeSimultaneousTableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kTableBackground));
    tableView_->showsVerticalScrollIndicator = false;
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // An empty footer adds no height, so the header and the single row make up the whole content.
    tableView_->setTableFooterView(UIView::create(CGRectZero));
    // The outer table stays out of the system's scroll-to-top tap; a tap on the bar runs
    // scrollToTopAction, which moves the selected page's list.
    tableView_->scrollsToTop = false;
    auto self = sharedSelf();
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void ZUVOtherCenterController::buildHeader() {
    tableHeader_ = ZUVPersonalHeaderView::create(CGSizeMake(centreScreenWidth(), kHeaderHeight),
                                                 UIImage::imageNamed(headerBackImage_),
                                                 ZUVCommonDefine::changeImageHeight(kHeaderExtraHeight), true);
    auto self = shared_from_this();
    tableHeader_->userIcon()->addGestureRecognizer(UITapGestureRecognizer::create(self, "tapUserIcon:"));
    tableHeader_->labelSign()->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickTableHeaderSign"));
    // userInfo_ may still be null here; the name is then empty until the first reply fills it in.
    tableHeader_->setInfoShow(userInfo_);
    tableHeader_->nickName()->setText(userInfo_ ? userInfo_->nick : std::string());
    relayHeader();
}

// Measures the header again and installs it again. UITableView takes the header's height when the
// header is assigned, so changing the frame alone would leave the row where it was. pinOffset()
// moves with the new layout.
void ZUVOtherCenterController::relayHeader() {
    CGRect frame = tableHeader_->frame();
    frame.size.width = centreScreenWidth();
    frame.size.height = tableHeader_->heightForHeader();
    tableHeader_->setFrame(frame);
    tableView_->setTableHeaderView(tableHeader_);
}

void ZUVOtherCenterController::buildNavigationBar() {
    // Builds the bar once; a second call would otherwise stack another bar on the first.
    if (navBarView_) return;
    navBarView_ = ZUVNavigationBar::create(CGRectMake(0, 0, centreScreenWidth(), kBarHeight));
    navBarView_->setTarget(shared_from_this());
    navBarView_->setBackgroundColor(UIColor::clearColor());
    // Needs tableHeader_, so buildHeader has to run first. At this point the strip comes from the
    // default picture.
    takeBarStrip();
    navBarView_->setTitle(userInfo_ ? userInfo_->nick : std::string());
    // Starts fully transparent; applyBarEffects sets the alpha as the table scrolls.
    if (auto title = std::dynamic_pointer_cast<UILabel>(navBarView_->middleView()))
        title->setTextColor(UIColor::colorWithWhite(1, 0));
    navBarView_->addLeftImage(UIImage::imageNamed("back_center"), "backAction");

    followButton_ = UIButton::create(CGRectMake(0, 0, kFollowButtonWidth, kFollowButtonHeight));
    followButton_->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    followButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    followButton_->setBackgroundImage(UIImage::imageNamed("circle_corner_Rect"), UIControlStateNormal);
    followButton_->addTarget(shared_from_this(), "clickFollowButton", UIControlEventTouchUpInside);
    drawFollowButton();
    navBarView_->addRightBauttonWithCustomView(followButton_);
    navBarView_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "scrollToTopAction"));
    // Added after the table so that the bar lies above the header passing under it.
    view()->addSubview(navBarView_);
}

// The bar's picture: the strip of the background photo that lies under the
// bar once the header has scrolled away.
void ZUVOtherCenterController::takeBarStrip() {
    // Runs when the bar is built and again when the background photo's load reports back, since a
    // screenshot does not follow later changes of the view.
    if (!navBarView_ || !navBarView_->backgroundImageView) return;
    auto back = tableHeader_->backImageView();
    // Measured up from the picture's bottom edge: a picture 300 high with a constant of 64 would
    // be cut from 236 down, for one bar height.
    const double top = back->frame().size.height - kBarStripAboveBottom;
    navBarView_->backgroundImageView->setImage(
        UIView_Screenshot::screenshotWithRect(back, CGRectMake(0, top, centreScreenWidth(), kBarHeight), false));
}

void ZUVOtherCenterController::drawFollowButton() {
    if (!followButton_) return;
    const int64_t relation = userInfo_ ? userInfo_->userRelation : 0;
    // 1 and 3 count as followed; 0 and 2, or having no user yet, do not.
    const bool followed = relation == 1 || relation == 3;
    // clickFollowButton reads this selected state to choose between following and asking to
    // unfollow, so the button must be redrawn after each change of relation.
    followButton_->setSelected(followed);
    followButton_->setImage(followed ? nullptr : UIImage::imageNamed("attetion"), UIControlStateNormal);
    followButton_->setTitle(std::string(followed ? "已关注" : "关注"), UIControlStateNormal);
}

// --- Loading

void ZUVOtherCenterController::refreshAction() {
    // Sent whichever tab is selected. Its reply does not stop the refresh header; that happens in
    // tabItemEndRefresh and collectEndRefresh.
    requestUserInfo();
    const int64_t uid = userInfo_ ? userInfo_->uid : 0;
    if (contentType_ == 1) {
        // Back to 0 before the request, because loadMoreDataByTabView leaves the number of loaded
        // items here. Only the selected page is reloaded; the other keeps its list and counter.
        favorPage_ = 0;
        if (auto favours = tabView_->userFavorViewVc()) {
            UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*favours->collectionView());
            favours->getFavorVideosForUser(uid, true, favorPage_);
        }
    } else if (auto videos = tabView_->userVideoViewVc()) {
        videoPage_ = 0;
        UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*videos->tableView());
        videos->getVideosForUser(uid, true, videoPage_);
    }
}

void ZUVOtherCenterController::requestUserInfo() {
    Json parameters = {{"uid", userInfo_ ? userInfo_->uid : 0}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVOtherCenterController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kDetailKey, parameters,
        [weak](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto controller = weak.lock()) controller->applyUserReply(result);
        });
}

// Two kinds of failure are kept apart: no result at all is only logged, while a reply marked
// unsuccessful or without a person shows an error message. Both leave the former userInfo_ and the
// screen as they were.
void ZUVOtherCenterController::applyUserReply(const std::shared_ptr<ZUVResult>& result) {
    if (!result) {
        Log::info("user centre: the details request failed");
        return;
    }
    auto person = result->success ? result->data.objectAs<ZUVPersonInfo>() : nullptr;
    if (!person) {
        ZUVProgressHUD::showErrorMessageWithStatus(kUserInfoFailedText);
        return;
    }
    // Stored before drawing, because drawFollowButton and showCounts read the member and not the
    // argument passed to configUserInfo.
    userInfo_ = person;
    configUserInfo(person);
}

void ZUVOtherCenterController::configUserInfo(const std::shared_ptr<ZUVPersonInfo>& person) {
    if (!person) return;
    // Photos, name, gender, sign and badge are set by the first good reply only. Later refreshes
    // update the counts, the follow button and the reward text, so a name changed in the meantime
    // does not appear on an open screen.
    if (isFirstLoadUserInfo_) {
        auto header = tableHeader_;
        UIImageView_ImageLoading::setImageWithURL(header->userIcon(), NSURL_Encode::URLWithEncodeString(person->head),
                                                  UIImage::imageNamed("placeholder_person"));
        std::weak_ptr<ZUVOtherCenterController> weak = sharedSelf();
        UIImageView_ImageLoading::setImageWithURL(
            header->backImageView(), NSURL_Encode::URLWithEncodeString(person->backImgUrl),
            UIImage::imageNamed(headerBackImage_), ImageLoaderOptionNone, nullptr,
            [weak](const UIImagePtr&, const std::shared_ptr<NSError>&, ImageCacheType, const std::optional<NSURL>&) {
                // The strip is cut again once loading ends. The error is not looked at, so after a
                // failed load it is taken from whatever the view then shows.
                if (auto controller = weak.lock()) controller->takeBarStrip();
            });
        header->imageViewVip()->setHidden(!person->vipFlag);
        header->nickName()->setText(person->nick);
        header->setGenderImage(person->genderImage());
        if (navBarView_) navBarView_->setTitle(person->nick);
        header->labelSign()->setText(person->sign);
        header->setInfoShow(person);
        // Comes after the sign and the other details, so that the height is measured with the new
        // content in place.
        relayHeader();
        isFirstLoadUserInfo_ = false;
    }
    drawFollowButton();
    tableHeader_->detailLabel()->setText("获得" + centreCount(person->likeCountAll) + "个点赞  " +
                                         centreCount(person->playCountAll) + "次播放");
    // The label may be absent from the header, in which case these two counts are not shown.
    if (auto fans = tableHeader_->fansFollowLabel())
        fans->setText("粉丝" + centreCount(person->fansCount) + "  关注" + centreCount(person->followCount));
    tableHeader_->setNeedsLayout();
    showCounts();
    tabView_->setAttrStr(person->rewardWinText());
    // Makes the table ask for its row and row height again after the header has changed.
    tableView_->reloadData();
}

// Also called when a favourite is removed, so it works from userInfo_ alone and needs no new
// reply.
void ZUVOtherCenterController::showCounts() {
    if (!userInfo_) return;
    tabView_->segmentView()->setBtnDataSource({centreCount(userInfo_->videoCount), centreCount(userInfo_->favorCount)});
}

// --- Follow

void ZUVOtherCenterController::clickFollowButton() {
    // Without a login the tap only opens the login view; nothing is remembered, so following takes
    // another tap.
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    if (!followButton_->isSelected()) {
        followUser();
        return;
    }
    // Kept apart from userInfo_, which a refresh may replace while the question is open. The
    // answer then still applies to the person it was asked about.
    unfollowPerson_ = userInfo_;
    ZUVAlert::create(std::string("提示"), std::string(kUnfollowQuestion), std::weak_ptr<ZUVAlertDelegate>(sharedSelf()),
                     {"取消", "确认"})
        ->show();
}

void ZUVOtherCenterController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>&, int64_t index) {
    // Moving the pointer out empties the field for either answer, so one question leads to one
    // request at most. Index 1 is the confirm button, second in the list given to the alert; 0
    // cancels.
    auto person = std::move(unfollowPerson_);
    if (index == 1 && person) unfollowUser(person);
}

void ZUVOtherCenterController::followUser() {
    // The callback captures this pointer, which keeps the person alive until the reply and makes
    // changeRelation update the same object even if userInfo_ has been replaced.
    auto person = userInfo_;
    if (!person) return;
    Json parameters = {{"uid", person->uid}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVOtherCenterController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kFollowKey, parameters,
        [weak, person](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // A null result counts as failure; the test for it must come before success is read.
            if (auto controller = weak.lock()) controller->changeRelation(person, true, result && result->success);
        });
}

void ZUVOtherCenterController::unfollowUser(const std::shared_ptr<ZUVPersonInfo>& person) {
    Json parameters = {{"uid", person->uid}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVOtherCenterController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kUnfollowKey, parameters,
        [weak, person](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto controller = weak.lock()) controller->changeRelation(person, false, result && result->success);
        });
}

// Applies the outcome of a follow or unfollow request. Nothing is changed ahead of the reply, so a
// failure needs only a message and no undoing.
void ZUVOtherCenterController::changeRelation(const std::shared_ptr<ZUVPersonInfo>& person, bool follow,
                                              bool succeeded) {
    if (!succeeded) {
        ZUVProgressHUD::showErrorMessageWithStatus(follow ? "关注失败" : "取消关注失败");
        return;
    }
    // A reference into the person object, so the assignments below write to it directly. Following
    // turns 0 into 1 and 2 into 3, and unfollowing reverses that: from 2, a follow gives 3 and an
    // unfollow returns to 2. A relation already in the wanted state is left alone.
    int32_t& relation = person->userRelation;
    if (follow)
        relation = relation == 2 ? 3 : (relation == 0 ? 1 : relation);
    else
        relation = relation == 3 ? 2 : (relation == 1 ? 0 : relation);
    ZUVProgressHUD::showSuccessMessageWithStatus(follow ? "已关注" : "已取消关注");
    // Has to follow the relation change, since the button is drawn from the stored value.
    drawFollowButton();
    if (auto listener = delegate.lock()) listener->userRelationChangeIsFollow(follow);
    PostNotification(kFollowCountNotification, {{"follow_count", Value(follow ? "add" : "cut")}});
}

// --- Header and bar taps

void ZUVOtherCenterController::tapUserIcon(const NSObjectPtr&) {
    ZUVAvatarPhotoBrowser::shareInstance()->showImage(tableHeader_->userIcon());
}

void ZUVOtherCenterController::clickTableHeaderSign() {
    // Opening or closing the sign can change the header's height, so the header is laid out again
    // and the table reloaded after the switch.
    tableHeader_->setOpenSign(!tableHeader_->openSign());
    relayHeader();
    tableView_->reloadData();
}

void ZUVOtherCenterController::scrollToTopAction() {
    if (contentType_ == 0) {
        auto videos = tabView_->userVideoViewVc();
        // Row 0 has to exist, because UIKit raises an exception for an index path outside the
        // table. The offset test skips a list already at its top. The favourites branch below
        // makes the same two checks, using its data array.
        if (videos && videos->tableView()->contentOffset().y > 0 && videos->tableView()->numberOfRowsInSection(0) > 0)
            videos->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop,
                                                        true);
        return;
    }
    auto favours = tabView_->userFavorViewVc();
    if (favours && favours->collectionView()->contentOffset().y > 0 && !favours->dataArray().empty())
        favours->collectionView()->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0),
                                                           UICollectionViewScrollPositionTop, true);
}
