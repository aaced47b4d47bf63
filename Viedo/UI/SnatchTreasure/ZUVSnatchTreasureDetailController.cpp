/*
 * Shows one issue of a prize in a grouped table under a tall header, and reloads all of it from a
 * single request. Pull-down, the join notice and the header's count-down end up in refreshHeader,
 * which lets one request out at a time. A good reply replaces treasureModel_, from which the
 * header, the three lists of people, the footer and the bottom bar are derived before the table
 * reloads. The table methods read only those derived lists and the model, so they must be rebuilt
 * before reloadData. Scrolling drives the fade of the page's own navigation bar.
 */
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"

#include <algorithm>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "UIApplication.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UI/SnatchTreasure/ZUVAllSnatchNumController.h"
#include "UI/SnatchTreasure/ZUVCountFormulaController.h"
#include "UI/SnatchTreasure/ZUVJoinRecordCell.h"
#include "UI/SnatchTreasure/ZUVPastCell.h"
#include "UI/SnatchTreasure/ZUVPastPublishController.h"
#include "UI/SnatchTreasure/ZUVSantchTreasureRankCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

constexpr double kSectionGap = 15;
// Not 0, because a grouped UITableView takes a height of 0 as a request for its default spacing; a
// tiny value makes the gap vanish to the eye. kThinFooter works the same way.
constexpr double kNoSectionGap = 0.001;
constexpr double kThinFooter = 0.01;
constexpr double kJoinTitleRowHeight = 40;
constexpr const char* kJoinPagePosition = "A47";
constexpr int64_t kJoinButtonPosition = 102;

double screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

// The observer registered in viewDidLoad is removed here under the same notification name. The
// header may not exist if the view never loaded, hence the check.
ZUVSnatchTreasureDetailController::~ZUVSnatchTreasureDetailController() {
    RemoveNotificationObserver(this, ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification);
    // The count-down's timer keeps the header alive; end it with the page.
    if (tableHeaderView_) tableHeaderView_->stopTimer();
}

std::shared_ptr<ZUVSnatchTreasureDetailController> ZUVSnatchTreasureDetailController::sharedSelf() {
    return std::static_pointer_cast<ZUVSnatchTreasureDetailController>(shared_from_this());
}

// Maps the action names given as strings elsewhere to methods: "refreshHeader" for the pull-down
// and the join notice, "back" for the bar's left image, "rewardJoinSnatchTreasure" for the join
// button. A renamed method or string must be changed in both places. Names not in the table go on
// to the base class.
bool ZUVSnatchTreasureDetailController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSnatchTreasureDetailController> actions{
        {"refreshHeader", &ZUVSnatchTreasureDetailController::refreshHeader},
        {"back", &ZUVSnatchTreasureDetailController::back},
        {"rewardJoinSnatchTreasure", &ZUVSnatchTreasureDetailController::rewardJoinSnatchTreasure},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// Linear from 0 at the top to 1 at kMaskFadeDistance: an offset of 68 gives 68 / 136 = 0.5.
// Pulling down makes the offset negative, which the clamp holds at 0.
double ZUVSnatchTreasureDetailController::maskAlphaForOffset(double offsetY) {
    return std::clamp(offsetY / kMaskFadeDistance, 0.0, 1.0);
}

double ZUVSnatchTreasureDetailController::titleAlphaForOffset(double offsetY) {
    if (offsetY <= kTitleFadeStart) return 0;
    // Just past the start the value jumps to about 0.23 (90 / 46 - 1.73) rather than growing from
    // 0, and it is full at about 125.6, shortly before the mask is. At 110 it is about 0.66.
    return std::clamp(offsetY / 46 - 1.73, 0.0, 1.0);
}

std::vector<std::shared_ptr<ZUVPrizeWinner>> ZUVSnatchTreasureDetailController::winnersOfList(const Json& list) {
    return ZUVReplyList::records<ZUVPrizeWinner>(list, ZUVReplyList::kMostPerPage);
}

// --- Building

void ZUVSnatchTreasureDetailController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColour));
    // Later steps read the model without a check, so a page opened without one gets an empty
    // model. It must be in place before setupSubviews, which measures the header from it.
    if (!treasureModel_) treasureModel_ = ZUVTreasureModel::create();
    setupSubviews();
    configNavibarView();
    AddNotificationObserver(shared_from_this(), "refreshHeader",
                            ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification);
}

// Builds the table and its header from the model the page was opened with, so something can show
// before the first reply. The refresh begun at the end is what starts the first load, so it has to
// follow the set-up of the refresh header and its target.
void ZUVSnatchTreasureDetailController::setupSubviews() {
    auto self = sharedSelf();
    tableView_ = UITableView::create(view()->bounds(), UITableViewStyleGrouped);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColour));
    tableView_->showsVerticalScrollIndicator = false;
    // Weak, because the page owns the table; a strong reference back would keep both alive for
    // good.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root).insets(UIEdgeInsetsZero); });

    tableHeaderView_ = ZUVSnatchTreasureDetailHeader::create(
        CGRectMake(0, 0, screenWidth(), ZUVSnatchTreasureDetailHeader::heightForViewWithInfoModel(treasureModel_)));
    // The page owns the header and the header owns these callbacks, so they hold the page weakly
    // and do nothing once it is gone.
    std::weak_ptr<ZUVSnatchTreasureDetailController> weak = self;
    tableHeaderView_->setClickedButtonAction([weak](int64_t action) {
        if (auto page = weak.lock()) page->headerViewAction(action);
    });
    // Starts the visible pull-down refresh instead of sending a request directly, so this reload
    // passes through refreshHeader and its one-at-a-time rule as well.
    tableHeaderView_->setOpenReward([weak] {
        if (auto page = weak.lock()) Refresh::beginHeaderRefresh(*page->tableView_);
    });
    tableView_->setTableHeaderView(tableHeaderView_);

    auto header = Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
    if (header) header->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColour));
    Refresh::beginHeaderRefresh(*tableView_);
}

// Sets the bar to its look at offset 0: clear background, invisible title and line. The closing
// changeNavigationBarAlpha(0) uses the same path as scrolling, so the start state and the scrolled
// state cannot drift apart.
void ZUVSnatchTreasureDetailController::configNavibarView() {
    addZUVNavigationBar();
    auto navigationBar = bar();
    navigationBar->setBackgroundColor(UIColor::clearColor());
    if (navigationBar->navMaskView) navigationBar->navMaskView->setBackgroundColor(UIColor::whiteColor());
    navigationBar->setTitle(kTitle);
    navigationBar->addLeftImage(UIImage::imageNamed(kBackImage), "back");
    if (auto label = std::dynamic_pointer_cast<UILabel>(navigationBar->titleView())) {
        // Black with alpha 0: the title is faded through its text colour, not through the label's
        // own alpha.
        label->setTextColor(UIColor::colorWithWhite(0, 0));
        if (navigationBar->bottomLine) navigationBar->bottomLine->setAlpha(0);
    }
    changeNavigationBarAlpha(0);
}

void ZUVSnatchTreasureDetailController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    // Dark status bar text suits this page's light look; viewWillDisappear switches to light
    // content for whatever page comes next.
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault, false);
}

void ZUVSnatchTreasureDetailController::viewWillDisappear(bool animated) {
    ZUVBaseViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

// --- Loading

void ZUVSnatchTreasureDetailController::refreshHeader() {
    // Several calls during one request set the same flag, so three notices while loading lead to
    // one further request, not three.
    if (inFlight_) {
        reloadPending_ = true;
        return;
    }
    requestDuobaoDetailInfo();
}

// Sends without looking at inFlight_, so callers must make sure that nothing is out: refreshHeader
// checks the flag, and requestFinished runs after the reply has cleared it.
void ZUVSnatchTreasureDetailController::requestDuobaoDetailInfo() {
    inFlight_ = true;
    Json parameters{{"issue", treasureModel_ ? treasureModel_->issue : 0}};
    AddLoginToken(parameters);
    // Remembered now because treasureModel_ can be replaced while the request is out; the reply is
    // compared with what was asked, not with what the page holds by then.
    const int64_t askedIssue = treasureModel_ ? treasureModel_->issue : 0;
    // The page stays alive until its reply has been handled.
    auto self = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [self, askedIssue](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            self->inFlight_ = false;
            const Json* data = (success && result && result->success) ? &result->dataOriginal() : nullptr;
            const Json& replyIssue = data && data->is_object() ? JsonValue::member(*data, "issue") : Json();
            // Only an integer issue that differs counts as another one. Asked for 12, a reply with
            // 13 is dropped, while a reply whose issue is absent or not an integer is accepted.
            const bool otherIssue = replyIssue.is_number_integer() && replyIssue.get<int64_t>() != askedIssue;
            if (data && !otherIssue) {
                self->handleDuobaoDetaiInfo(*data);
            } else {
                // A failed or dropped reply leaves the shown content as it was, but the refresh
                // header must still be stopped, or it would go on spinning. The accepted path
                // stops it in handleDuobaoDetaiInfo.
                Refresh::stopRefreshHeader(*self->tableView_);
            }
            self->requestFinished();
        });
}

// Clears the flag before sending, so that a reload asked for during this second request is kept
// anew and not lost or repeated without end.
void ZUVSnatchTreasureDetailController::requestFinished() {
    if (!reloadPending_) return;
    reloadPending_ = false;
    requestDuobaoDetailInfo();
}

void ZUVSnatchTreasureDetailController::handleDuobaoDetaiInfo(const Json& data) {
    // Stopped first, so the early returns below also end the refresh. On those returns the old
    // model and lists stay in place.
    Refresh::stopRefreshHeader(*tableView_);
    if (!data.is_object()) return;
    auto model = ZUVTreasureModel::recordFromDictionary(data);
    if (!model) return;
    treasureModel_ = model;
    // The draw's result gets the issue and end time of the model around it, so code handed only
    // winInfo can read them. This comes before the header receives the model.
    if (treasureModel_->winInfo) {
        treasureModel_->winInfo->endTime = treasureModel_->endTime;
        treasureModel_->winInfo->issue = treasureModel_->issue;
    }
    addBottomViews();
    // The model keeps the rank and join lists as sent (a key left out: none);
    // updateTableHeaderViewUI makes them into people.
    updateTableHeaderViewUI();
    // Last, because the row counts and heights come from the lists just rebuilt; reloading earlier
    // would lay out the old ones.
    tableView_->reloadData();
}

// Brings everything outside the table's cells in line with the model and rebuilds the lists the
// cells read. It does not reload the table; a caller that brought new data does that afterwards.
void ZUVSnatchTreasureDetailController::updateTableHeaderViewUI() {
    if (!tableView_ || !treasureModel_) return;
    const double height = ZUVSnatchTreasureDetailHeader::heightForViewWithInfoModel(treasureModel_);
    tableHeaderView_->setTreasureInfo(treasureModel_);
    tableHeaderView_->setFrame(CGRectMake(0, 0, screenWidth(), height));
    // Set again although it is the same view: UITableView takes a header's height when the header
    // is assigned, so changing the frame alone would leave the rows at their old place.
    tableView_->setTableHeaderView(tableHeaderView_);
    richTopLists = winnersOfList(treasureModel_->richBang);
    offerTopLists = winnersOfList(treasureModel_->offerBang);
    joinRecordLists = winnersOfList(treasureModel_->joinUserList);
    if (bottomButtonView_) bottomButtonView_->setHidden(treasureModel_->winState != ZUVTreasureWinStateRunning);
    // With no join records the footer shows the no-record view; once there are some, null takes it
    // away again.
    tableView_->setTableFooterView(joinRecordLists.empty() ? UIViewPtr(makeNorecordView()) : nullptr);
}

// Made once and kept, so its height is fixed by the layout at the first call. The returned
// reference is to the page's own member.
const std::shared_ptr<TableFootView>& ZUVSnatchTreasureDetailController::makeNorecordView() {
    if (norecordView_) return norecordView_;
    // Tall enough to fill the screen below the join records' title row,
    // and 50 more to clear the bottom bar.
    double titleBottom = 0;
    const NSIndexPath titleRow = NSIndexPath::indexPathForRow(0, SectionJoin);
    const auto visible = tableView_->indexPathsForVisibleRows();
    // The row's bottom edge counts only while the row is on screen; otherwise it stays 0 and the
    // view is a full screen high plus the bar. On a 667 high screen with the title ending at 400,
    // the height is 667 - 400 + 50 = 317.
    if (std::find(visible.begin(), visible.end(), titleRow) != visible.end())
        titleBottom = CGRectGetMaxY(tableView_->rectForRowAtIndexPath(titleRow));
    const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    norecordView_ = TableFootView::create(CGRectMake(0, 0, screenWidth(), screenHeight - titleBottom + kBottomBarHeight));
    norecordView_->setTitle(kNoRecordText);
    norecordView_->setFooterType(3);
    return norecordView_;
}

// Called on every good reply, but builds the bar and button only the first time, so the bar does
// not appear before data has arrived. Later calls only refresh whether it is hidden.
void ZUVSnatchTreasureDetailController::addBottomViews() {
    if (!bottomButtonView_) {
        bottomButtonView_ = UIView::create();
        bottomButtonView_->setBackgroundColor(UIColor::whiteColor());
        view()->addSubview(bottomButtonView_);
        auto root = view();
        bottomButtonView_->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right | make.bottom).equalTo(root);
            make.height.equalTo(kBottomBarHeight);
        });
        auto line = UIView::create();
        line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColour));
        bottomButtonView_->addSubview(line);
        auto bar = bottomButtonView_;
        line->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right | make.top).equalTo(bar);
            make.height.equalTo(0.5);
        });
        joinButton_ = UIButton::create();
        joinButton_->setTitle(kJoinButtonTitle, UIControlStateNormal);
        joinButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        joinButton_->titleLabel()->setFont(MakeSystemFont(17));
        joinButton_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kJoinColour));
        joinButton_->layer()->setCornerRadius(3);
        joinButton_->setClipsToBounds(true);
        joinButton_->addTarget(shared_from_this(), "rewardJoinSnatchTreasure", UIControlEventTouchUpInside);
        bottomButtonView_->addSubview(joinButton_);
        joinButton_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.center.equalTo(bar);
            // Centred with 30 taken off the width, which leaves 15 on each side: 345 wide on a 375
            // screen.
            make.size.equalTo(CGSizeMake(screenWidth() - 30, kJoinButtonHeight));
        });
    }
    bottomButtonView_->setHidden(!treasureModel_ || treasureModel_->winState != ZUVTreasureWinStateRunning);
}

// --- Actions

void ZUVSnatchTreasureDetailController::headerViewAction(int64_t action) {
    auto navigation = navigationController();
    switch (action) {
        case ZUVDetailHeaderActionCheckNums:
            // Measures the header again from the model already held and reassigns it, without a
            // request.
            updateTableHeaderViewUI();
            break;
        case ZUVDetailHeaderActionAllNums: {
            auto numbers = ZUVAllSnatchNumController::create();
            numbers->setSnatchNumLists(treasureModel_->joinNumberLists());
            if (navigation) navigation->pushViewController(numbers, true);
            break;
        }
        case ZUVDetailHeaderActionFormula: {
            auto formula = ZUVCountFormulaController::create();
            // Without a result yet the formula page still opens, just with neither value set.
            if (treasureModel_->winInfo) {
                formula->setLuckyNum(treasureModel_->winInfo->luckyNumber);
                formula->setOpenNumSSC(treasureModel_->winInfo->sscIssue);
            }
            if (navigation) navigation->pushViewController(formula, true);
            break;
        }
        default:
            break;
    }
}

void ZUVSnatchTreasureDetailController::rewardJoinSnatchTreasure() {
    auto join = ZUVSelectRewardObjectController::create();
    // Joining goes by the goods, not by the issue: the join page receives goodsid, while this
    // page's own request sends issue.
    join->goodsId = treasureModel_->goodsid;
    if (auto navigation = navigationController()) navigation->pushViewController(join, true);
    eventClickRewardBtnReport();
}

void ZUVSnatchTreasureDetailController::eventClickRewardBtnReport() {
    // Joined as page and position, here "A47:102".
    const std::string position = std::string(kJoinPagePosition) + ":" + std::to_string(kJoinButtonPosition);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, std::nullopt,
                                               Json{{"s0025", treasureModel_->goodsid}});
}

void ZUVSnatchTreasureDetailController::gotoUserSnatchTreasureCenter(const std::shared_ptr<ZUVPrizeWinner>& person) {
    auto page = ZUVSnatchTreaureUserController::create();
    page->setSnatchUserInfo(person);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUVSnatchTreasureDetailController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUVSnatchTreasureDetailController::changeNavigationBarAlpha(double offsetY) {
    auto navigationBar = bar();
    // The mask follows its own, earlier fade and is set before the label check, so it still works
    // when the title view is not a label. The title and bottom line share the later fade.
    if (navigationBar->navMaskView) navigationBar->navMaskView->setAlpha(maskAlphaForOffset(offsetY));
    auto label = std::dynamic_pointer_cast<UILabel>(navigationBar->titleView());
    if (!label) return;
    const double alpha = titleAlphaForOffset(offsetY);
    label->setTextColor(UIColor::colorWithWhite(0, alpha));
    if (navigationBar->bottomLine) {
        navigationBar->bottomLine->setAlpha(alpha);
        navigationBar->bottomLine->setHidden(false);
    }
}

void ZUVSnatchTreasureDetailController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    changeNavigationBarAlpha(scrollView->contentOffset().y);
}

// --- Table

int64_t ZUVSnatchTreasureDetailController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    return SectionCount;
}

int64_t ZUVSnatchTreasureDetailController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    switch (section) {
        case SectionPast: return 1;
        // A rank list takes a single row that shows all its people, or no row when empty; its
        // header gap shrinks to match in heightForHeaderInSection.
        case SectionRich: return richTopLists.empty() ? 0 : 1;
        case SectionOffer: return offerTopLists.empty() ? 0 : 1;
        // Row 0 is the title and is there even without records, so three records make four rows
        // and record i sits in row i + 1.
        case SectionJoin: return static_cast<int64_t>(joinRecordLists.size()) + 1;
        default: return 0;
    }
}

UITableViewCellPtr ZUVSnatchTreasureDetailController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                            NSIndexPath indexPath) {
    UITableViewCellPtr cell;
    // The past-draws row and the join title share one cell class. Cells are reused between the
    // two, so the line and the accessory image are set both ways each time.
    if (indexPath.section == SectionPast || (indexPath.section == SectionJoin && indexPath.row == 0)) {
        auto titled = ZUVBaseCell::cellFromTableView<ZUVPastCell>(table);
        const bool past = indexPath.section == SectionPast;
        titled->leftLabel()->setText(past ? kPastTitle : kJoinRecordsTitle);
        titled->bottomLine()->setHidden(past);
        titled->setAccessoryImageShow(past);
        cell = titled;
    } else if (indexPath.section == SectionRich || indexPath.section == SectionOffer) {
        auto rank = ZUVBaseCell::cellFromTableView<ZUVSantchTreasureRankCell>(table);
        const bool rich = indexPath.section == SectionRich;
        rank->setCellType(rich ? 0 : 1);
        rank->setSnatchRankLists(rich ? richTopLists : offerTopLists);
        // The table keeps the cell and the cell keeps this callback, so a strong reference would
        // tie the page to its own cell.
        std::weak_ptr<ZUVSnatchTreasureDetailController> weak = sharedSelf();
        rank->setBlockPersonDidClick([weak](const std::shared_ptr<ZUVPrizeWinner>& person) {
            if (auto page = weak.lock()) page->gotoUserSnatchTreasureCenter(person);
        });
        cell = rank;
    } else {
        auto record = ZUVBaseCell::cellFromTableView<ZUVJoinRecordCell>(table);
        // Row 1 is record 0. The bounds check also covers a row below 1, since a negative number
        // cast to size_t becomes huge.
        const auto index = static_cast<std::size_t>(indexPath.row - 1);
        if (index < joinRecordLists.size()) record->setJoinUser(joinRecordLists[index]);
        cell = record;
    }
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVSnatchTreasureDetailController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                                  NSIndexPath indexPath) {
    switch (indexPath.section) {
        case SectionPast: return ZUVPastCell::heightForCell();
        case SectionRich:
        case SectionOffer: return ZUVSantchTreasureRankCell::heightForCell();
        default: return indexPath.row == 0 ? kJoinTitleRowHeight : ZUVJoinRecordCell::heightForCell();
    }
}

double ZUVSnatchTreasureDetailController::heightForHeaderInSection(const std::shared_ptr<UITableView>&,
                                                                   int64_t section) {
    if (section == SectionRich) return richTopLists.empty() ? kNoSectionGap : kSectionGap;
    if (section == SectionOffer) return offerTopLists.empty() ? kNoSectionGap : kSectionGap;
    return kSectionGap;
}

double ZUVSnatchTreasureDetailController::heightForFooterInSection(const std::shared_ptr<UITableView>&,
                                                                   int64_t section) {
    // Keeps the last record clear of the bottom bar.
    const bool running = treasureModel_ && treasureModel_->winState == ZUVTreasureWinStateRunning;
    // With records, the space is needed only while the bar shows. Without records the no-record
    // view already has the extra 50 in its height.
    if (section == SectionJoin && running && !joinRecordLists.empty()) return kBottomBarHeight;
    return kThinFooter;
}

void ZUVSnatchTreasureDetailController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                                NSIndexPath indexPath) {
    if (indexPath.section == SectionPast) {
        auto past = ZUVPastPublishController::create();
        past->setTreasureInfo(treasureModel_);
        if (auto navigation = navigationController()) navigation->pushViewController(past, true);
        return;
    }
    // The title row does nothing, and neither do the rank rows: their people are opened through
    // the cell's own callback, which knows which person was tapped.
    if (indexPath.section != SectionJoin || indexPath.row < 1) return;
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (index < joinRecordLists.size()) gotoUserSnatchTreasureCenter(joinRecordLists[index]);
}
