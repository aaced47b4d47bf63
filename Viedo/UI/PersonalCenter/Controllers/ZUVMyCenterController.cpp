#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"

#include <algorithm>

#include "Common/Badge/UIView+Badge.h"
#include "Common/Helpers/UIView+Screenshot.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "UI/PersonalCenter/Views/ZUVPersonalBasicCell.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UIFont.h"
#include "UIImageView+ImageLoading.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

constexpr const char* kMyCenterSegmentCell = "default_cell";
constexpr uint32_t kMyCenterGrey = 0xF5F5F5;
constexpr double kMyCenterFooterHeight = 40;
constexpr double kBarStripHeight = 64;
constexpr double kBarStripAboveBottom = 160;

double myCenterScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

UIViewPtr myCenterGreyView(CGRect frame) {
    auto view = UIView::create(frame);
    view->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kMyCenterGrey));
    return view;
}

// The frames of the moving "downloading" picture, "xia_zai_dong_hua_1"
// onwards, as many as the bundle holds.
std::vector<UIImagePtr> myCenterDownloadingFrames() {
    std::vector<UIImagePtr> frames;
    for (int index = 1; index <= 30; ++index) {
        auto frame = UIImage::imageNamed("xia_zai_dong_hua_" + std::to_string(index));
        if (!frame) break;
        frames.push_back(frame);
    }
    return frames;
}

std::string myCenterDetailText(const std::shared_ptr<ZUVPersonInfo>& person) {
    std::string likes = NSString_Extension::stringForCount_W(person ? person->likeCountAll : 0);
    std::string plays = NSString_Extension::stringForCount_W(person ? person->playCountAll : 0);
    return "获得" + likes + "个点赞  " + plays + "次播放";
}

// The picture at `url` (escaped first) over a named placeholder; `loaded`
// runs when the load has ended, whichever way.
void myCenterRemoteImage(const std::shared_ptr<UIImageView>& view, const std::string& url, const char* placeholder,
                     uint64_t options, std::function<void()> loaded) {
    UIImageView_ImageLoading::setImageWithURL(
        view, NSURL_Encode::URLWithEncodeString(url), UIImage::imageNamed(placeholder), options, nullptr,
        [loaded = std::move(loaded)](const UIImagePtr&, const std::shared_ptr<NSError>&, ImageCacheType,
                                     const std::optional<NSURL>&) {
            if (loaded) loaded();
        });
}

}  // namespace

bool ZUVMyCenterController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVMyCenterController> actions{
        {"tapUserIcon:", &ZUVMyCenterController::tapUserIcon},
        {"clickTableHeaderSign", &ZUVMyCenterController::clickTableHeaderSign},
        {"tapbackImageView:", &ZUVMyCenterController::tapbackImageView},
        {"appBecomeActive", &ZUVMyCenterController::appBecomeActive},
        {"changeFavorStatusNumber:", &ZUVMyCenterController::changeFavorStatusNumber},
        {"userfollowOrCancelFollow:", &ZUVMyCenterController::userfollowOrCancelFollow},
        {"loginSuccess", &ZUVMyCenterController::loginSuccess},
        {"logout", &ZUVMyCenterController::logout},
        {"hasNewUnreadNotify", &ZUVMyCenterController::hasNewUnreadNotify},
        {"hasNoUnreadNotify", &ZUVMyCenterController::hasNoUnreadNotify},
        {"downloadDidFinish", &ZUVMyCenterController::downloadDidFinish},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::shared_ptr<ZUVMyCenterController> ZUVMyCenterController::self() {
    return std::static_pointer_cast<ZUVMyCenterController>(shared_from_this());
}

// A visitor's account is no account of the person's own: the tab shows the
// signed-out look and its taps lead to the sign-in page.
bool ZUVMyCenterController::signedIn() { return ZUVDataManager::hasLogined() && !ZUVDataManager::isVisitor(); }

ZUVMyCenterController::~ZUVMyCenterController() {
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

void ZUVMyCenterController::setUserInfo(const std::shared_ptr<ZUVPersonInfo>& person) {
    userInfo_ = person;
    ZUVPersonInfo::setMyself(person);
}

void ZUVMyCenterController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    if (signedIn()) userInfo_ = ZUVPersonInfo::getMyself();
    // The segment's row is made with the table's first layout: the segment
    // must exist by then.
    setttingSegmentView();
    configTable();
    configHeader();
    if (signedIn()) {
        observeSignedIn();
    } else {
        observe("loginSuccess", "LoginSuccessNotification");
    }
    configNotifyNotification();
    configCustomNavigation();
    if (ZUVNotifyTool::defaultNotifyTool()->checkNewUnreadMsg())
        hasNewUnreadNotify();
    else
        hasNoUnreadNotify();
}

void ZUVMyCenterController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    if (signedIn() && userInfo_)
        configUserInfo(userInfo_, false);
    else
        tableView_->reloadData();
}

void ZUVMyCenterController::configTable() {
    CGRect bounds = view()->bounds();
    tableView_ = UITableView::create(CGRectMake(0, 0, bounds.size.width, bounds.size.height - kTabBarHeight),
                                     UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kMyCenterGrey));
    tableView_->showsVerticalScrollIndicator = false;
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self()));
    tableView_->setTableFooterView(myCenterGreyView(CGRectMake(0, 0, bounds.size.width, kMyCenterFooterHeight)));
    view()->addSubview(tableView_);

    // Pulling the header down asks for the user's details again.
    std::weak_ptr<ZUVMyCenterController> weak = self();
    refreshView_ = ZUVRefreshDownHeader::configRefreshHeader(tableView_, [weak] {
        auto controller = weak.lock();
        if (!controller) return;
        if (signedIn())
            controller->requestUserInfomationIsRefresh(true);
        else
            controller->refreshView_->stopAnimation();
    });
    view()->addSubview(refreshView_);
}

void ZUVMyCenterController::configHeader() {
    tableHeader_ = ZUVPersonalHeaderView::create(CGSizeMake(myCenterScreenWidth(), kHeaderHeight),
                                                 UIImage::imageNamed("mycenter_defaultBack"), kHeaderExtraHeight, false);
    auto controller = shared_from_this();
    tableHeader_->userIcon()->addGestureRecognizer(UITapGestureRecognizer::create(controller, "tapUserIcon:"));
    tableHeader_->backImageView()->addGestureRecognizer(UITapGestureRecognizer::create(controller, "tapbackImageView:"));
    tableHeader_->labelSign()->addGestureRecognizer(UITapGestureRecognizer::create(controller, "clickTableHeaderSign"));
    tableHeader_->setInfoShow(userInfo_);
    if (userInfo_) {
        tableHeader_->nickName()->setText(userInfo_->nick);
        tableHeader_->detailLabel()->setText(myCenterDetailText(userInfo_));
        tableHeader_->setGenderImage(userInfo_->genderImage());
    }
    relayHeader();
}

void ZUVMyCenterController::relayHeader() {
    CGRect frame = tableHeader_->frame();
    frame.size.width = myCenterScreenWidth();
    frame.size.height = tableHeader_->heightForHeader();
    tableHeader_->setFrame(frame);
    tableView_->setTableHeaderView(tableHeader_);
}

void ZUVMyCenterController::setttingSegmentView() {
    segmentView_ = ZUVSegment::segmentWithFrame(CGRectMake(0, 0, myCenterScreenWidth(), kSegmentHeight), 0);
    segmentView_->setButtonDownLineHidden(true);
    segmentView_->setCanExchange(false);
    segmentView_->setItems({"video_icon", "collectIcon_center"});
    segmentView_->setDelegate(std::weak_ptr<ZUVSegmentDelegate>(self()));
    segmentView_->setBtnDataSource({kVideosLabel, kFavorLabel});
}

void ZUVMyCenterController::configCustomNavigation() {
    if (navBarView_) return;
    navBarView_ = ZUVNavigationBar::create(CGRectMake(0, 0, myCenterScreenWidth(), ZUVNavigationBar::kHeight));
    navBarView_->setTarget(shared_from_this());
    navBarView_->setBackgroundColor(UIColor::clearColor());
    takeBarStrip();
    navBarView_->setTitle(userInfo_ && !userInfo_->nick.empty() ? userInfo_->nick : kSignedOutTitle);
    if (auto title = std::dynamic_pointer_cast<UILabel>(navBarView_->middleView()))
        title->setTextColor(UIColor::colorWithWhite(1, 0));
    navBarView_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "tapbackImageView:"));
    view()->addSubview(navBarView_);
}

// The bar's picture: the strip of the background photo that lies under
// the bar once the header has scrolled away.
void ZUVMyCenterController::takeBarStrip() {
    if (!navBarView_ || !navBarView_->backgroundImageView) return;
    auto back = tableHeader_->backImageView();
    double top = back->frame().size.height - kBarStripAboveBottom - kBarStripHeight;
    navBarView_->backgroundImageView->setImage(
        UIView_Screenshot::screenshotWithRect(back, CGRectMake(0, top, myCenterScreenWidth(), kBarStripHeight), false));
}

const std::vector<std::vector<int64_t>>& ZUVMyCenterController::itemsArray() {
    if (!itemsBuilt_) {
        itemsBuilt_ = true;
        std::vector<int64_t> first{ZUVMycenterItemTypeCoin, ZUVMycenterItemTypeDraft, ZUVMycenterItemTypeMessage};
        if (!ZUVDataManager::sharedDataManager()->hideDuobaoBtn()) first.insert(first.begin(), ZUVMycenterItemTypeReward);
        itemsArray_ = {{-1},
                       first,
                       {ZUVMycenterItemTypeFollow, ZUVMycenterItemTypeFans, ZUVMycenterItemTypeHistory,
                        ZUVMycenterItemTypeDownload},
                       {ZUVMycenterItemTypeSetting}};
    }
    return itemsArray_;
}

int64_t ZUVMyCenterController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    return static_cast<int64_t>(itemsArray().size());
}

int64_t ZUVMyCenterController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    const auto& items = itemsArray();
    if (section < 0 || section >= static_cast<int64_t>(items.size())) return 0;
    return static_cast<int64_t>(items[section].size());
}

double ZUVMyCenterController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return kRowHeight;
}

double ZUVMyCenterController::heightForHeaderInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    return section == 0 ? 0.001 : 15;
}

double ZUVMyCenterController::heightForFooterInSection(const std::shared_ptr<UITableView>&, int64_t) { return 0.1; }

UIViewPtr ZUVMyCenterController::viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                        int64_t section) {
    return myCenterGreyView(CGRectMake(0, 0, tableView->frame().size.width, heightForHeaderInSection(tableView, section)));
}

UITableViewCellPtr ZUVMyCenterController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = tableView->dequeueReusableCellWithIdentifier(kMyCenterSegmentCell);
        if (!cell) {
            cell = UITableViewCell::create(UITableViewCellStyleDefault, kMyCenterSegmentCell);
            cell->selectionStyle = UITableViewCellSelectionStyleNone;
            cell->contentView()->addSubview(segmentView_);
        }
        return cell;
    }
    const auto& rows = itemsArray()[indexPath.section];
    auto cell = ZUVPersonalBasicCell::cellWithTableView(tableView);
    fillRow(cell, rows[indexPath.row], indexPath.row + 1 == static_cast<int64_t>(rows.size()));
    return cell;
}

void ZUVMyCenterController::fillRow(const std::shared_ptr<ZUVPersonalBasicCell>& cell, int64_t type,
                                    bool lastInSection) {
    auto item = ZUVMycenterItem::itemWithType(type);
    if (!item) return;
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->itemIcon()->setImage(UIImage::imageNamed(item->iconName));
    cell->itemTitle()->setText(item->title);
    cell->bottomLine()->setHidden(lastInSection);
    // Only the messages row carries the unread dot: any other row clears
    // its title's badge, whichever row its cell showed before, and stops
    // being the dot's label.
    if (type != ZUVMycenterItemTypeMessage) {
        UIView_Badge::clearBadge(cell->itemTitle());
        if (notifyView() == cell->itemTitle()) notifyView_.reset();
    }
    auto accessory = cell->accessoryLabel();
    auto count = [](int64_t value) { return value > 0 ? NSString_Extension::stringForCount_W(value) : std::string(); };
    switch (type) {
    case ZUVMycenterItemTypeReward:
        if (auto myself = ZUVPersonInfo::getMyself(); myself && signedIn())
            accessory->setAttributedText(myself->rewardWinText());
        else
            accessory->setText("");
        break;
    case ZUVMycenterItemTypeCoin: {
        auto myself = ZUVPersonInfo::getMyself();
        int64_t coins = myself && signedIn() ? myself->biAmount : 0;
        accessory->setText(coins > 0 ? NSString_Extension::stringForCount_Individual(coins) : std::string());
        break;
    }
    case ZUVMycenterItemTypeMessage:
        accessory->setText("");
        notifyView_ = cell->itemTitle();
        showUnreadDot();
        break;
    case ZUVMycenterItemTypeFollow:
        accessory->setText(count(signedIn() && userInfo_ ? userInfo_->followCount : 0));
        break;
    case ZUVMycenterItemTypeFans:
        accessory->setText(count(signedIn() && userInfo_ ? userInfo_->fansCount : 0));
        break;
    case ZUVMycenterItemTypeDownload: {
        auto manager = WWWDownloadManager::sharedManager();
        bool running = !manager->filteTask(WWWDownloadStateDownloading).empty();
        if (auto indicator = cell->downloadingIndicator()) {
            indicator->setHidden(!running);
            if (running) {
                indicator->setAnimationImages(myCenterDownloadingFrames());
                indicator->setAnimationDuration(1);
                indicator->startAnimating();
            }
        }
        if (auto dot = cell->dotView()) dot->setHidden(!manager->showDot());
        accessory->setText(running ? std::string(kDownloadingText) : std::to_string(manager->allTasks().size()));
        break;
    }
    default:
        accessory->setText("");
        break;
    }
    // The title may have changed width: the dot and the badge follow it.
    cell->setNeedsLayout();
}

void ZUVMyCenterController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    if (indexPath.section == 0) return;
    const auto& items = itemsArray();
    if (indexPath.section >= static_cast<int64_t>(items.size())) return;
    const auto& rows = items[indexPath.section];
    if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(rows.size())) return;
    gotoNextPageWithType(rows[indexPath.row]);
}

void ZUVMyCenterController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != tableView_) return;
    const double y = scrollView->contentOffset().y;
    tableHeader_->headerViewForScrollViewOffset(scrollView->contentOffset());
    if (!navBarView_) return;
    if (navBarView_->navMaskView) navBarView_->navMaskView->setAlpha(std::clamp(y / 136 - 0.9, 0.0, 0.2));
    if (navBarView_->backgroundImageView) navBarView_->backgroundImageView->setAlpha(y > 55 ? 1 : 0);
    double iconAlpha = y > 1 ? 1 / y : 1;
    tableHeader_->userIcon()->setAlpha(iconAlpha);
    tableHeader_->imageViewVip()->setAlpha(iconAlpha);
    if (auto title = std::dynamic_pointer_cast<UILabel>(navBarView_->middleView())) {
        double alpha = y <= 118 ? 0 : (y > 136 ? 1 : y / 660);
        title->setTextColor(UIColor::colorWithWhite(1, alpha));
    }
}

void ZUVMyCenterController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                     bool decelerate) {
    if (scrollView == tableView_ && refreshView_) refreshView_->scrollViewDidEndDragging(scrollView, decelerate);
}

void ZUVMyCenterController::showSegmentCounts() {
    if (!userInfo_) return;
    segmentView_->setBtnDataSource({NSString_Extension::stringForCount_W(userInfo_->videoCount),
                                    NSString_Extension::stringForCount_W(userInfo_->favorCount)});
}

void ZUVMyCenterController::configUserInfo(const std::shared_ptr<ZUVPersonInfo>& person, bool isRefresh) {
    if (!person) return;
    if (!isRefresh) {
        // Full redraw.
        auto header = tableHeader_;
        myCenterRemoteImage(header->userIcon(), person->head, "placeholder_person", ImageLoaderOptionRefreshCached, nullptr);
        std::weak_ptr<ZUVMyCenterController> weak = self();
        myCenterRemoteImage(header->backImageView(), person->backImgUrl, "mycenter_defaultBack", ImageLoaderOptionNone,
                        [weak] {
                            if (auto controller = weak.lock()) controller->takeBarStrip();
                        });
        header->imageViewVip()->setHidden(!person->vipFlag);
        header->nickName()->setText(person->nick);
        if (navBarView_) navBarView_->setTitle(person->nick);
        header->setGenderImage(person->genderImage());
        header->setInfoShow(person);
        relayHeader();
    }
    tableHeader_->detailLabel()->setText(myCenterDetailText(person));
    tableHeader_->setNeedsLayout();
    showSegmentCounts();
    tableView_->reloadData();
}

void ZUVMyCenterController::configLogoutUI() {
    if (navBarView_) navBarView_->setTitle(kSignedOutTitle);
    segmentView_->setBtnDataSource({kVideosLabel, kLikedLabel});
    tableHeader_->nickName()->setText(kSignedOutTitle);
    tableHeader_->imageViewVip()->setHidden(true);
    tableHeader_->setGenderImage(nullptr);
    tableHeader_->setImageUserVip(nullptr);
    tableHeader_->detailLabel()->setText(kSignedOutDetail);
    tableHeader_->userIcon()->setImage(UIImage::imageNamed("placeholder_person"));
    tableHeader_->backImageView()->setImage(UIImage::imageNamed("mycenter_defaultBack"));
    tableHeader_->setNeedsLayout();
    takeBarStrip();
    tableView_->reloadData();
}

void ZUVMyCenterController::showUnreadDot() {
    auto label = notifyView();
    if (!label) return;
    auto badge = UIView_Badge::badgeView(label);
    if (!hasUnread_) {
        badge->setBadgeDesc("");
        return;
    }
    CGSize size = label->sizeThatFits(CGSizeMake(1e7, 1e7));
    badge->setPosition(MBadgePositionCustom);
    badge->setCenterBadge(CGPointMake(size.width + 10, size.height * 0.5));
    badge->setMinDiameter(1);
    badge->setBadgeColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    badge->setFont(UIFont::systemFontOfSize(3.6));
    badge->setBadgeDesc(" ");
}

void ZUVMyCenterController::hasNewUnreadNotify() {
    hasUnread_ = true;
    showUnreadDot();
}

void ZUVMyCenterController::hasNoUnreadNotify() {
    hasUnread_ = false;
    showUnreadDot();
}

void ZUVMyCenterController::downloadDidFinish() {
    std::weak_ptr<ZUVMyCenterController> weak = self();
    DispatchQueue::main()->async([weak] {
        if (auto controller = weak.lock()) controller->tableView_->reloadData();
    });
}
