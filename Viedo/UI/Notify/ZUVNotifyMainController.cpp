#include "UI/Notify/ZUVNotifyMainController.h"

#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/TitleView/ZUVTitleView.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Notify/ZUVNotifyCommentController.h"
#include "UI/Notify/ZUVNotifyLikeController.h"
#include "UI/Notify/ZUVNotifyOfficialController.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr const char* kNotifyTabTitles[] = {"点赞", "评论", "官方"};
constexpr double kNotifyTitleWidth = 150;
constexpr double kNotifyTitleScale = 1.1;
constexpr double kNotifyTitleFont = 15;

double notifyPageWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

ZUVNotifyMainController::~ZUVNotifyMainController() {
    RemoveNotificationObserver(this, ZUVUnreadCounters::kHasNewMessageNotification);
    RemoveNotificationObserver(this, ZUVUnreadCounters::kNoUnreadMessageNotification);
}

bool ZUVNotifyMainController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVNotifyMainController> actions{
        {"hasNewUnreadNotify", &ZUVNotifyMainController::hasNewUnreadNotify},
        {"hasNoUnreadNotify", &ZUVNotifyMainController::hasNoUnreadNotify},
        {"back", &ZUVNotifyMainController::back}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

const char* ZUVNotifyMainController::positionCode(int64_t index) {
    if (index == 0) return ZUVNotifyLikeController::kPageCode;
    if (index == 1) return ZUVNotifyCommentController::kPageCode;
    return ZUVNotifyOfficialController::kPageCode;
}

std::shared_ptr<ZUVNotifyListController> ZUVNotifyMainController::pageAt(int64_t index) const {
    switch (index) {
        case 0: return controllerLike_;
        case 1: return controllerComment_;
        case 2: return controllerOfficial_;
        default: return nullptr;
    }
}

void ZUVNotifyMainController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    buildPages();
    buildBar();
    handleNotifyMsgDot();
    const int64_t selected = titleView_->selectIndex();
    clickTitleView_toScollPageToIndex(selected);
    titleView_->congigSelectItem(selected);
    // After the opening's own recount, so the centre does not answer it.
    addNotifications();
}

void ZUVNotifyMainController::buildPages() {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const double width = screen.size.width;
    const double height = screen.size.height - kBarHeight;
    scrollViewPage_ = UIScrollView::create(CGRectMake(0, kBarHeight, width, height));
    scrollViewPage_->setPagingEnabled(true);
    scrollViewPage_->showsHorizontalScrollIndicator = false;
    scrollViewPage_->scrollsToTop = false;
    scrollViewPage_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    scrollViewPage_->setContentSize(CGSizeMake(width * kPageCount, height));
    scrollViewPage_->setDelegate(
        std::weak_ptr<UIScrollViewDelegate>(std::static_pointer_cast<ZUVNotifyMainController>(shared_from_this())));
    view()->addSubview(scrollViewPage_);

    controllerLike_ = ZUVNotifyLikeController::create();
    controllerComment_ = ZUVNotifyCommentController::create();
    controllerOfficial_ = ZUVNotifyOfficialController::create();
    for (int64_t index = 0; index < kPageCount; ++index) {
        auto page = pageAt(index);
        page->route = route;
        addChildViewController(page);
        auto pageView = page->view();  // loads the page: it reads its first store page now
        pageView->setFrame(CGRectMake(static_cast<double>(index) * width, 0, width, height));
        scrollViewPage_->addSubview(pageView);
        page->didMoveToParentViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
    }
}

void ZUVNotifyMainController::buildBar() {
    auto navigationBar = bar();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    if (navigationBar->bottomLine) navigationBar->bottomLine->setHidden(true);

    auto appearance = ZUVTitleViewAppearance::create();
    appearance->isShowBottomLine = false;
    appearance->isNeedScale = true;
    appearance->maxScaleRatio = kNotifyTitleScale;
    appearance->titleFont = MakeSystemFont(kNotifyTitleFont);
    titleView_ = ZUVTitleView::create(CGRectMake(0, 0, kNotifyTitleWidth, ZUVTitleView::kHeight));
    titleView_->setAppearance(appearance);
    titleView_->setItems({kNotifyTabTitles[0], kNotifyTabTitles[1], kNotifyTabTitles[2]});
    std::weak_ptr<ZUVNotifyMainController> weak = std::static_pointer_cast<ZUVNotifyMainController>(shared_from_this());
    titleView_->clickCompletion = [weak](int64_t index, bool alreadySelected) {
        if (alreadySelected) return;
        if (auto self = weak.lock()) self->clickTitleView_toScollPageToIndex(index);
    };
    navigationBar->setTitleView(titleView_);
}

void ZUVNotifyMainController::addNotifications() {
    auto self = shared_from_this();
    AddNotificationObserver(self, "hasNewUnreadNotify", ZUVUnreadCounters::kHasNewMessageNotification);
    AddNotificationObserver(self, "hasNoUnreadNotify", ZUVUnreadCounters::kNoUnreadMessageNotification);
}

void ZUVNotifyMainController::handleNotifyMsgDot() {
    auto tool = ZUVNotifyTool::defaultNotifyTool();
    if (tool->unReadLikeMsgCount() > 0) {
        titleView_->setSelectIndex(0);
        UpdateUnreadLikeCount(0, false);
        RecountUnreadMessages();
        if (tool->unReadCommentMsgCount() > 0) titleView_->showDotByMsgType(ZUVNotifyKindComment);
        if (tool->unReadOfficialMsgCount() > 0) titleView_->showDotByMsgType(ZUVNotifyKindOfficial);
    } else if (tool->unReadCommentMsgCount() > 0) {
        titleView_->setSelectIndex(1);
        UpdateUnreadCommentCount(0, false);
        RecountUnreadMessages();
        if (tool->unReadOfficialMsgCount() > 0) titleView_->showDotByMsgType(ZUVNotifyKindOfficial);
    } else if (tool->unReadOfficialMsgCount() > 0) {
        titleView_->setSelectIndex(2);
        UpdateUnreadOfficialCount(0, false);
        RecountUnreadMessages();
    }
}

void ZUVNotifyMainController::clickTitleView_toScollPageToIndex(int64_t index) {
    if (index < 0 || index >= kPageCount) return;
    scrollViewPage_->setContentOffsetAnimated(CGPointMake(static_cast<double>(index) * notifyPageWidth(), 0), true);
    changePageToIndex(index);
    staticsPageShowEventByIndex(index);
}

void ZUVNotifyMainController::changePageToIndex(int64_t index) {
    auto page = pageAt(index);
    if (!page) return;
    page->eventViewWillAppear();
    enterHereWithIndex(index);
}

void ZUVNotifyMainController::enterHereWithIndex(int64_t index) {
    auto page = pageAt(index);
    if (!page || page->isFirstLoad() || !page->tableView()) return;
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*page->tableView());
    page->setIsFirstLoad(true);
}

void ZUVNotifyMainController::staticsPageShowEventByIndex(int64_t index) {
    const std::string position = positionCode(index);
    ZUVStatisticData::defaltStat()->trackEvent(kPageShowEvent, std::nullopt, position,
                                               JoinStatRoute(route, position), nullptr);
}

void ZUVNotifyMainController::hasNewUnreadNotify() {
    if (!titleView_) return;
    auto tool = ZUVNotifyTool::defaultNotifyTool();
    const int64_t selected = titleView_->selectIndex();
    if (tool->unReadLikeMsgCount() > 0 && selected != 0) titleView_->showDotByMsgType(ZUVNotifyKindLike);
    if (tool->unReadCommentMsgCount() > 0 && selected != 1) titleView_->showDotByMsgType(ZUVNotifyKindComment);
    if (tool->unReadOfficialMsgCount() > 0 && selected != 2) titleView_->showDotByMsgType(ZUVNotifyKindOfficial);
}

void ZUVNotifyMainController::hasNoUnreadNotify() {
    if (titleView_) titleView_->hiddenAllDot();
}

void ZUVNotifyMainController::viewDidDisappear(bool animated) {
    ZUVBaseViewController::viewDidDisappear(animated);
    RecountUnreadMessages();
}

void ZUVNotifyMainController::backAction() {
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

// --- Page scrolling

void ZUVNotifyMainController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != scrollViewPage_ || !titleView_) return;
    const double offsetX = scrollView->contentOffset().x;
    titleView_->scrollContentView(scrollView, offsetX);
    const int64_t selected = titleView_->selectIndex();
    if (offsetX == static_cast<double>(selected) * notifyPageWidth()) {
        titleView_->scrollContentViewDidEnd();
        changePageToIndex(selected);
    }
}

void ZUVNotifyMainController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == scrollViewPage_ && titleView_) titleView_->scrollContentViewDidEnd();
}

void ZUVNotifyMainController::scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == scrollViewPage_ && titleView_) titleView_->scrollContentViewDidEnd();
}
