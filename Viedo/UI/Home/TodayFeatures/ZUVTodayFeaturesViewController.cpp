#include "ZUVTodayFeaturesViewController.h"

#include <algorithm>
#include <cmath>

#include "App/Router/ZUVJumpTool.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImage+m.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Home/TodayFeatures/ZUVFlowLayout.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesMetrics.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Share/ZUVShareView.h"
#include "UICollectionReusableView.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UsageAnalytics.h"

namespace Metrics = ZUVTodayFeaturesMetrics;

namespace {

constexpr const char* kTodayPageCode = "A13";
constexpr const char* kTodayCommentNotification = "KeyNotification_CountComment";
constexpr uint32_t kTodayFirstColor = 0xe6453c;

CGSize todayScreenSize() { return UIScreen::mainScreen()->bounds().size; }

}  // namespace

ZUVTodayFeaturesViewController::~ZUVTodayFeaturesViewController() {
    RemoveNotificationObserver(this, ZUVVideoActionRequests::kCountFavorNotification);
    RemoveNotificationObserver(this, kTodayCommentNotification);
}

std::shared_ptr<ZUVTodayFeaturesViewController> ZUVTodayFeaturesViewController::sharedSelf() {
    return std::static_pointer_cast<ZUVTodayFeaturesViewController>(shared_from_this());
}

bool ZUVTodayFeaturesViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVTodayFeaturesViewController> actions{
        {"countFavorChanged:", &ZUVTodayFeaturesViewController::countFavorChanged},
        {"countCommentChanged:", &ZUVTodayFeaturesViewController::countCommentChanged}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVTodayFeaturesViewController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    bar()->setBackgroundColor(UIColor::clearColor());
    bar()->setBackgroundImage(nullptr);
    bar()->setTitle(kTitle);
    initData();
    AddNotificationObserver(shared_from_this(), "countFavorChanged:", ZUVVideoActionRequests::kCountFavorNotification);
    AddNotificationObserver(shared_from_this(), "countCommentChanged:", kTodayCommentNotification);
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, kTodayPageCode,
                                               JoinStatRoute(route, kTodayPageCode), nullptr);
}

void ZUVTodayFeaturesViewController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    if (needReloadData) {
        if (auto deck = collectionView.lock()) deck->reloadData();
        needReloadData = false;
    }
    changeColor();
}

void ZUVTodayFeaturesViewController::backAction() {
    ZUVBaseViewController::backAction();
    ZUVProgressHUD::dismissProgress();
}

// --- Loading

void ZUVTodayFeaturesViewController::initData() {
    view()->setBackgroundColor(UIColor::colorWithRGBValue(kTodayFirstColor));
    if (loadFailedView) {
        loadFailedView->removeFromSuperview();
        loadFailedView = nullptr;
    }
    viewModel = ZUVTodayFeaturesViewModel::create();
    ZUVProgressHUD::showProgressWithStatus("加载中...");
    std::weak_ptr<ZUVTodayFeaturesViewController> weakSelf = sharedSelf();
    viewModel->getVideoInfoList([weakSelf](bool exchanged) {
        if (auto self = weakSelf.lock()) self->picksArrived(exchanged);
    });
}

void ZUVTodayFeaturesViewController::picksArrived(bool exchanged) {
    ZUVProgressHUD::dismissProgress();
    if (!exchanged) {
        showLoadFailed();
        return;
    }
    dateList = Metrics::dayLabels(static_cast<int64_t>(viewModel->videoInfoList.size()), NSDate::now());
    colorList = {"e6453c", "208ace", "00b483", "765fc1"};
    setupUI();
    if (auto deck = collectionView.lock()) deck->reloadData();
}

void ZUVTodayFeaturesViewController::showLoadFailed() {
    const CGSize size = todayScreenSize();
    loadFailedView = ZUVLoadFailedView::create(CGRectMake(0, kBarHeight, size.width, size.height - kBarHeight));
    std::weak_ptr<ZUVTodayFeaturesViewController> weakSelf = sharedSelf();
    loadFailedView->blockAgainEvent = [weakSelf] {
        if (auto self = weakSelf.lock()) self->initData();
    };
    view()->addSubview(loadFailedView);
}

// --- Building

void ZUVTodayFeaturesViewController::setupUI() {
    // Built once; the picks are not loaded again while the page lives.
    if (collectionView.lock()) return;
    const CGSize size = todayScreenSize();
    buildDeck(size.width, size.height);
    buildRuler(size.width, size.height);
    changeColor();
}

void ZUVTodayFeaturesViewController::buildDeck(double screenWidth, double screenHeight) {
    auto layout = ZUVFlowLayout::create();
    layout->setPagingEnabled(true);
    layout->setItemSize(CGSizeMake(screenWidth - 50, Metrics::cardHeight(screenWidth, screenHeight)));
    auto deck = UICollectionView::create(
        CGRectMake(0, kBarHeight, screenWidth, screenHeight - kBarHeight - kRulerHeight), layout);
    view()->addSubview(deck);
    auto self = sharedSelf();
    deck->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    deck->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    deck->showsHorizontalScrollIndicator = false;
    deck->registerClassForCellWithReuseIdentifier<ZUVTodayFeaturesCollectionViewCell>(
        ZUVTodayFeaturesCollectionViewCell::kReuseIdentifier);
    deck->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(UICollectionElementKindSectionFooter,
                                                                           kReuseFooterIdentifier);
    collectionView = deck;
    // The bar stays above the deck's enlarged cards.
    view()->bringSubviewToFront(bar());
}

void ZUVTodayFeaturesViewController::buildRuler(double screenWidth, double screenHeight) {
    const double overhang = Metrics::rulerOverhang(screenWidth);
    const auto labelCount = static_cast<int64_t>(dateList.size());
    const double contentWidth = Metrics::rulerContentWidth(labelCount, screenWidth);

    auto ruler = UIScrollView::create(CGRectMake(0, screenHeight - kRulerHeight, screenWidth, kRulerHeight));
    ruler->setDelegate(std::weak_ptr<UIScrollViewDelegate>(sharedSelf()));
    ruler->showsHorizontalScrollIndicator = false;
    // With too few days the content is narrower than the ruler: it then
    // cannot scroll, and the band still spans the screen.
    ruler->setContentSize(CGSizeMake(contentWidth, kRulerHeight));
    view()->addSubview(ruler);

    auto band = UIView::create(
        CGRectMake(-overhang, 25, std::max(overhang + contentWidth, overhang + screenWidth), 15));
    band->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("rulerBg")));
    ruler->addSubview(band);

    const auto marker = UIImage::imageNamed("triangle");
    const double markerWidth = marker ? marker->size().width : 0;
    auto mark = UIImageView::create(
        CGRectMake(screenWidth / 2 - markerWidth / 2, screenHeight - 15, markerWidth, 15));
    mark->setImage(marker);
    mark->setContentMode(UIViewContentModeBottom);
    mark->setUserInteractionEnabled(false);
    view()->addSubview(mark);

    for (int64_t index = 0; index < labelCount; ++index) {
        auto label = UILabel::create(
            CGRectMake(Metrics::rulerLabelX(index, screenWidth, screenHeight), 4, 60, 15));
        label->setText(dateList[static_cast<std::size_t>(index)]);
        label->setTextColor(UIColor::whiteColor()->colorWithAlphaComponent(0.6));
        label->setFont(MakeSystemFont(14));
        label->setTextAlignment(NSTextAlignmentCenter);
        ruler->addSubview(label);
    }
    scrollView = ruler;
    triangle = mark;
}

void ZUVTodayFeaturesViewController::changeColor() {
    auto deck = collectionView.lock();
    const double offset = deck ? deck->contentOffset().x : 0;
    const auto blend = Metrics::backgroundAtDeckOffset(offset, todayScreenSize().width);
    const auto color = UIColor::colorWithRed(blend.red, blend.green, blend.blue, 1);
    view()->setBackgroundColor(color);
    if (deck) deck->setBackgroundColor(color);
    if (auto ruler = scrollView.lock()) ruler->setBackgroundColor(color);
    if (auto mark = triangle.lock()) mark->setBackgroundColor(color);
}

// --- Deck

std::shared_ptr<ZUVViedoInfo> ZUVTodayFeaturesViewController::videoAt(int64_t item) const {
    if (!viewModel || item < 0 || item >= static_cast<int64_t>(viewModel->videoInfoList.size())) return nullptr;
    return viewModel->videoInfoList[static_cast<std::size_t>(item)];
}

std::string ZUVTodayFeaturesViewController::cardPosition(int64_t item) const {
    return std::string(kTodayPageCode) + ":" + FormatStatCode(501, item);
}

int64_t ZUVTodayFeaturesViewController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return viewModel ? static_cast<int64_t>(viewModel->videoInfoList.size()) : 0;
}

UICollectionViewCellPtr ZUVTodayFeaturesViewController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& deck, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVTodayFeaturesCollectionViewCell>(
        deck->dequeueReusableCellWithReuseIdentifier(ZUVTodayFeaturesCollectionViewCell::kReuseIdentifier,
                                                     indexPath));
    if (!cell) return nullptr;
    cell->indexPath = indexPath;
    cell->delegate = std::weak_ptr<ZUVTodayFeaturesCollectionViewCellDelegate>(sharedSelf());
    cell->setVideoModel(videoAt(indexPath.item()));
    return cell;
}

void ZUVTodayFeaturesViewController::tintNavigationBar() {
    if (auto navigation = navigationController())
        navigation->navigationBar()->setBackgroundImage(
            UIImage_m::imageWithColor(UIColor::colorWithRGBValue(kTodayFirstColor)));
}

void ZUVTodayFeaturesViewController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                              NSIndexPath indexPath) {
    auto video = videoAt(indexPath.item());
    if (!video) return;
    tintNavigationBar();
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    const std::string position = cardPosition(indexPath.item());
    const std::string playRoute = JoinStatRoute(route, position);
    if (auto navigation = navigationController()) navigation->pushViewController(play, true);
    play->route = playRoute;
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, playRoute, Json{{"s0002", "A10"}});
}

void ZUVTodayFeaturesViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& view) {
    UIPlayerViewController::scrollViewDidScroll(view);
    if (view == collectionView.lock()) changeColor();
}

void ZUVTodayFeaturesViewController::scrollViewWillEndDragging(const std::shared_ptr<UIScrollView>& view,
                                                               CGPoint, CGPoint& targetContentOffset) {
    if (view == collectionView.lock()) {
        targetContentOffset = CGPointMake(Metrics::deckRestingOffset(targetContentOffset.x, todayScreenSize().width), 0);
    } else if (view == scrollView.lock()) {
        targetContentOffset = CGPointMake(Metrics::rulerRestingOffset(targetContentOffset.x), 0);
    }
}

void ZUVTodayFeaturesViewController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& view) {
    UIPlayerViewController::scrollViewDidEndDecelerating(view);
    pause();
    auto deck = collectionView.lock();
    auto ruler = scrollView.lock();
    if (!deck || !ruler) return;
    if (view == ruler) {
        const double settled = Metrics::rulerSettledOffset(ruler->contentOffset().x);
        ruler->setContentOffsetAnimated(CGPointMake(settled, 0), true);
        const int64_t first = Metrics::firstCardForRulerOffset(settled);
        if (first < numberOfItemsInSection(deck, 0))
            deck->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(first, 0),
                                          UICollectionViewScrollPositionCenteredHorizontally, true);
    } else if (view == deck) {
        ruler->setContentOffsetAnimated(
            CGPointMake(Metrics::rulerOffsetForDeckOffset(deck->contentOffset().x, todayScreenSize().width), 0),
            true);
    }
}

// --- Cards

void ZUVTodayFeaturesViewController::todayFeatureDidChooseToPlay(
    const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell, NSIndexPath indexPath) {
    auto deck = collectionView.lock();
    auto video = cell ? cell->videoModel() : nullptr;
    if (!deck || !video) return;
    const CGRect frame = cell->videoView->convertRectToView(cell->videoView->bounds(), deck);
    playUrl(NSURL_Encode::URLWithEncodeString(video->mp4Url), deck, frame, 0, video->imgUrl, video,
            ZUVPlaySourceUser);
    const std::string position = cardPosition(indexPath.item()) + ":103";
    ZUVStatisticData::defaltStat()->trackEvent("e3007", std::to_string(video->vid), position,
                                               JoinStatRoute(route, position), nullptr);
    UsageAnalytics::shared()->event("UMe3007");
}

void ZUVTodayFeaturesViewController::todayFeatureDidOprate(
    const std::shared_ptr<ZUVTodayFeaturesCollectionViewCell>& cell, uint64_t operation, int64_t) {
    if (!cell) return;
    auto video = cell->videoModel();
    // The card inverts its heart after this call: the new state is the other one.
    const bool favouring = !cell->likeBtn->isSelected();
    std::weak_ptr<ZUVTodayFeaturesViewController> weakSelf = sharedSelf();
    viewModel->handleUserAction(operation, cell, [weakSelf, favouring](NSIndexPath indexPath, bool succeeded) {
        if (auto self = weakSelf.lock()) self->heartFinished(indexPath, succeeded, favouring);
    });
    switch (operation) {
        case ZUVTodayFeatureOperationAvatar:
            openUploader(video);
            break;
        case ZUVTodayFeatureOperationShare:
            shareVideo(video);
            break;
        default:
            break;
    }
}

void ZUVTodayFeaturesViewController::heartFinished(NSIndexPath indexPath, bool succeeded, bool favoured) {
    if (succeeded) {
        ZUVProgressHUD::showSuccessMessageWithStatus(favoured ? "点赞成功" : "取消点赞成功");
    } else {
        ZUVProgressHUD::showErrorMessageWithStatus(favoured ? "点赞失败" : "取消点赞失败");
    }
    // The card shows the record again: the new state, or the old one back.
    auto deck = collectionView.lock();
    if (!deck) return;
    if (auto cell = std::dynamic_pointer_cast<ZUVTodayFeaturesCollectionViewCell>(deck->cellForItemAtIndexPath(indexPath)))
        cell->setVideoModel(videoAt(indexPath.item()));
}

void ZUVTodayFeaturesViewController::openUploader(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    tintNavigationBar();
    auto person = ZUVPersonInfo::otherInfoUid(video->uid, "", "");
    ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), person, Value());
}

void ZUVTodayFeaturesViewController::shareVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    auto panel = ZUVShareView::create([video](ZUVShareType type) { ZUVShareView::shareInfo(video, type); });
    panel->show();
}

// --- Counts changed elsewhere

void ZUVTodayFeaturesViewController::countFavorChanged(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    if (!notification || !viewModel) return;
    const Value vidValue = notification->userInfoValue("KeyInfo_Vid");
    const Value favorValue = notification->userInfoValue("KeyInfo_IsFavor");
    const int64_t vid = vidValue.isJson() ? JsonValue::integerValue(vidValue.json()) : 0;
    if (vid <= 0) return;
    const bool favour = favorValue.isJson() && JsonValue::boolValue(favorValue.json());
    for (const auto& video : viewModel->videoInfoList) {
        if (!video || video->vid != vid || video->favorFlag == favour) continue;
        ZUVVideoActionRequests::applyFavor(*video, favour);
        needReloadData = true;
    }
}

void ZUVTodayFeaturesViewController::countCommentChanged(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    if (!notification || !viewModel) return;
    const Value vidValue = notification->userInfoValue("KeyInfo_Vid");
    const int64_t vid = vidValue.isJson() ? JsonValue::integerValue(vidValue.json()) : 0;
    if (vid <= 0) return;
    for (const auto& video : viewModel->videoInfoList) {
        if (!video || video->vid != vid) continue;
        video->commentCount += 1;
        needReloadData = true;
    }
}
