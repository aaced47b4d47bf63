/*
 * Runs a small play screen: it fetches a list of videos, shows one under the mask and hands it to
 * the shared player. Choices from the buttons, the related row and the feed rows all pass through
 * showVideo, which records the video in shown_; the information answer and the steps after a
 * purchase compare against shown_ before they change what is on screen. Playback starts from the
 * mask's play button, or from showPlayableVideo after a sign-in or purchase. The mask reports a
 * confirmed purchase through its delegate call, and answerPurchase sends the outcome back. Changes
 * to the rows end in stackRows.
 */
#include "UI/Player/ZUVPlayerStandInController.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "AVPlayerLayer.h"
#include "UIColor.h"
#include "UIScreen.h"
#include "App/Ads/ZUVAdInfo.h"
#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/NSURL+Encode.h"
#include "CALayer.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Feed/ZUVFollowViedoTable.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/Pay/ZUVPaidViewingReply.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/ZUVPlayerView.h"

namespace {
constexpr double kBarHeight = 64;
constexpr double kButtonHeight = 44;
constexpr double kDiscussTitleHeight = 40;
// The purchase's answers besides success and a low balance.
constexpr int64_t kAlreadyBoughtErrcode = -24;
constexpr int64_t kBecameFreeErrcode = -26;
}  // namespace

void ZUVPlayerStandInController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar_Back();
    addZUVNavigationBar();
    double width = UIScreen::mainScreen()->bounds().size.width;
    // Keeps 16:9: a width of 375 gives a height of about 211.
    playArea_ = UIView::create(CGRectMake(0, kBarHeight, width, width * 9 / 16));
    playArea_->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(playArea_);

    auto self = std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    mask_ = ZUVPlayViedoMaskView::create(playArea_->bounds());
    // The delegate is held weakly because this controller owns the mask; a strong pointer back
    // would keep both alive.
    mask_->setDelegate(std::weak_ptr<ZUVPlayViedoMaskViewDelegate>(self));
    mask_->buttonPlay()->addTarget(self, "clickHeaderPlayViedo", UIControlEventTouchUpInside);
    playArea_->addSubview(mask_);

    CGSize screen = UIScreen::mainScreen()->bounds().size;
    foot_ = ZUVPlayVideoFootView::create(CGRectMake(0, screen.height - kFootHeight, width, kFootHeight));
    foot_->setSpecialList(true);
    foot_->setBackgroundColor(UIColor::whiteColor());
    foot_->layer()->setBorderWidth(0.5);
    foot_->layer()->setBorderColor(UIColor::colorWithRGBValue(0xE6E6E6));
    foot_->setPlaceHolder(std::nullopt);
    foot_->setHidden(true);
    foot_->buttonNumberLove()->buttonClick()->addTarget(self, "clickLike", UIControlEventTouchUpInside);
    view()->addSubview(foot_);

    double rowsTop = CGRectGetMaxY(playArea_->frame());
    // The rows scroll in the space left between the play area and the foot bar, so the foot must
    // be placed before this height is worked out.
    rows_ = UIScrollView::create(CGRectMake(0, rowsTop, width, CGRectGetMinY(foot_->frame()) - rowsTop));
    view()->addSubview(rows_);

    infoCell_ = ZUVBaseCell::cellFromTableView<ZUVPlayViedoInfoCell>(nullptr);
    infoCell_->setHidden(true);
    infoCell_->infoPersonView()->buttonFollow()->addTarget(self, "clickFollow", UIControlEventTouchUpInside);
    // The cells keep these blocks and the controller keeps the cells, so the blocks capture a weak
    // pointer. A strong one would form a cycle, and the destructor that removes the observer would
    // not run.
    std::weak_ptr<ZUVPlayerStandInController> weak = self;
    infoCell_->infoPersonView()->viewCollection()->setBlockClick([weak](const auto&) {
        if (auto controller = weak.lock()) controller->clickFavor();
    });
    rows_->addSubview(infoCell_);

    relatedRow_ = ZUVBaseCell::cellFromTableView<ZUVPlayRelatedRecommendCell>(nullptr);
    relatedRow_->setBlockSelectVideo([weak](const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath) {
        if (auto controller = weak.lock()) controller->showVideo(video);
    });
    rows_->addSubview(relatedRow_);

    discussTitle_ = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussTitleCell>(nullptr);
    discussTitle_->setHidden(true);
    rows_->addSubview(discussTitle_);
    // At this point the information cell and comment title are hidden and there are no buttons or
    // feed rows, so only the related row is placed.
    stackRows();
    // After signing in from the pay view, the uploader of a priced video may watch it.
    NSNotificationCenter::defaultCenter()->addObserver(
        this, ZUVLoginService::kLoginSuccessNotification, [weak](const auto&) {
            // A sign-in before the list has arrived finds shown_ empty and does nothing. Otherwise
            // the mask gets the same record again, so that it can judge it for the account now
            // signed in.
            auto self = weak.lock();
            if (self && self->shown_) self->showPlayableVideo(self->shown_);
        });
    loadVideos();
}

// The observer is registered under the raw address of this object, so its entry must go before
// that address becomes invalid.
ZUVPlayerStandInController::~ZUVPlayerStandInController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

bool ZUVPlayerStandInController::prefersStatusBarHidden() const {
    return ZUVPlayerView::sharedPlayerView()->isFullScreen();
}

void ZUVPlayerStandInController::loadVideos() {
    std::weak_ptr<ZUVPlayerStandInController> weak =
        std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetHomePage", Json::object(), [weak](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            // The answer may come after the screen has gone. A failed request leaves the screen
            // without a list or a chosen video.
            auto self = weak.lock();
            if (self && success && result) self->showVideos(result->dataOriginal);
        });
}

// Builds the list from the raw answer. It appends to videos_ and buttons_ without clearing them,
// so it counts on being run once, as viewDidLoad arranges.
void ZUVPlayerStandInController::showVideos(const Json& data) {
    if (!data.is_object() || !data.contains("TodayRecommend") || !data["TodayRecommend"].is_array()) return;
    for (const auto& entry : data["TodayRecommend"]) {
        auto video = ZUVViedoInfo::recordFromDictionary(entry);
        // Only records with a video address are kept, and the limit counts those: skipped entries
        // do not use up places.
        if (video && !video->mp4Url.empty()) videos_.push_back(video);
        if (videos_.size() == kMaximumVideos) break;
    }
    double width = UIScreen::mainScreen()->bounds().size.width;
    auto self = shared_from_this();
    for (std::size_t i = 0; i < videos_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // The y of 0 is provisional, since stackRows sets the final frame.
        button->setFrame(CGRectMake(15, 0, width - 30, kButtonHeight - 4));
        button->setBackgroundColor(UIColor::colorWithRGBValue(0xF2F2F2));
        button->setTitle(std::to_string(i + 1) + ". " + videos_[i]->showDescriptionOP(), UIControlStateNormal);
        button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        button->titleLabel()->setFont(MakeSystemFont(14));
        // The tag is the index into videos_, so the button titled "1." carries tag 0. The order of
        // videos_ must not change while these buttons exist.
        button->setTag(static_cast<int64_t>(i));
        button->addTarget(self, "clickVideoButton:", UIControlEventTouchUpInside);
        rows_->addSubview(button);
        buttons_.push_back(button);
    }
    feedRows_ = ZUVFollowViedoTable::create();
    std::weak_ptr<ZUVPlayerStandInController> weak = std::static_pointer_cast<ZUVPlayerStandInController>(self);
    feedRows_->setBlockSelectVideo([weak](const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto controller = weak.lock()) controller->showVideo(video);
    });
    // The table is laid out at its full content height inside rows_, which does the scrolling; two
    // nested scrollers would compete for the same drag.
    feedRows_->tableView()->setScrollEnabled(false);
    rows_->addSubview(feedRows_->tableView());
    // The videos go in before stackRows, which asks the table for its content height.
    feedRows_->setVideos(videos_);
    stackRows();
    // Despite the name, this only shows the first video under the mask; playback waits for a tap.
    if (!videos_.empty()) playVideoAtIndex(0);
}

void ZUVPlayerStandInController::clickVideoButton(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (button && button->tag() >= 0) playVideoAtIndex(static_cast<std::size_t>(button->tag()));
}

void ZUVPlayerStandInController::playVideoAtIndex(std::size_t index) {
    if (index < videos_.size()) showVideo(videos_[index]);
}

// The single way to change the chosen video. shown_ is set before the request goes out because the
// answer is accepted only for the record in shown_. The rows are filled at once from the record at
// hand and again when the fuller one arrives.
void ZUVPlayerStandInController::showVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    shown_ = video;
    mask_->setItem(video);
    fillInformation(video);
    rows_->setContentOffset(CGPointZero);
    loadVideoInformation(video);
    // The mask shows until its play button is tapped (or, for a priced
    // video, until it is bought).
    auto player = ZUVPlayerView::sharedPlayerView();
    // The player is shared between screens, so it is stopped only while it sits in this play area.
    if (player->superview() == playArea_) player->stop();
}

void ZUVPlayerStandInController::clickHeaderPlayViedo() {
    // A priced video that may not be played yet stops here, leaving the purchase to the mask's pay
    // view.
    if (shown_ && shown_->canPlay()) playVideo(shown_);
}

// Takes over the shared player for this screen. Another host may have left its own values in it,
// so the frame, source, controller, volume and paging settings are all set again on each start.
void ZUVPlayerStandInController::playVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    auto player = ZUVPlayerView::sharedPlayerView();
    CGRect frame = playArea_->bounds();
    player->setTag(ZUVPlayerView::kHostTag);
    player->setFrame(frame);
    // Adding the player here also takes it out of its former host, as a view has one superview.
    // When it is already in place, its position among the subviews is left alone.
    if (player->superview() != playArea_) playArea_->addSubview(player);
    player->imgUrlCover = video->imgUrl;
    player->setUrlViedo(NSURL_Encode::URLWithEncodeString(video->mp4Url));
    player->ignoreTopHeight = 0;
    player->dependOldView = playArea_;
    player->frameDepend = frame;
    player->setInfoPlay(video);
    player->setControllerPlay(std::static_pointer_cast<UIViewController>(shared_from_this()));
    player->sourceVideo = ZUVPlaySourceUser;
    player->setIsPagePlay(false);
    player->setIsCloseVolume(false);
    player->setVideoGravity(AVLayerVideoGravityResizeAspect);
    // The ad is stored on the record, so once it has arrived, playing the same video again sends
    // no further request.
    if (!video->adInfo) loadAdForVideo(video);
}

void ZUVPlayerStandInController::loadVideoInformation(const std::shared_ptr<ZUVViedoInfo>& video) {
    std::weak_ptr<ZUVPlayerStandInController> weak =
        std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    Json parameters = {{"vid", video->vid}};
    AddLoginToken(parameters);
    // The mask's loading indicator stands in for its play button meanwhile.
    mask_->startAnimate();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetVideoInfoWithFirstPage", parameters,
        [weak, video](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto self = weak.lock();
            // An answer for a video no longer chosen is dropped before the indicator is touched:
            // the indicator then belongs to the newer video's request.
            if (!self || self->shown_ != video) return;
            self->mask_->stopAnimate();
            auto details = success && result ? result->data.objectAs<ZUVViedoInfo>() : nullptr;
            // A failed answer empties the row, so the related videos of the previous choice do not
            // stay under the new one.
            self->relatedRow_->setInfos(details ? details->relatedVideos : std::vector<std::shared_ptr<ZUVViedoInfo>>{});
            // The details are a separate record. The information cell and foot bar move over to
            // it, while shown_ and the mask keep the first one, which is the record that playing
            // and buying use.
            if (details && details->vid == video->vid) self->fillInformation(details);
        });
}

void ZUVPlayerStandInController::fillInformation(const std::shared_ptr<ZUVViedoInfo>& video) {
    infoCell_->setItem(video);
    auto strip = infoCell_->infoPersonView();
    // Users get no follow button on their own videos.
    if (video->uid == ZUVDataManager::loginId()) {
        strip->showButtonFollow(false, false);
    } else {
        // Gives (true, false) when not followed, (false, true) when followed through one click,
        // and (false, false) for any other follow.
        bool followed = video->followFlag();
        strip->showButtonFollow(!followed, followed && video->followBecauseOneClick);
    }
    discussTitle_->labelTitle()->setText(ZUVPlayDiscussTitleCell::titleForCommentCount(video->commentCount));
    foot_->setItem(video);
    // Unhidden before stackRows, which leaves no room for a hidden information cell or title.
    infoCell_->setHidden(false);
    discussTitle_->setHidden(false);
    foot_->setHidden(false);
    stackRows();
}

// The information cell as high as its content, then the related row, the
// comment title, the video buttons and the feed rows at their full height.
void ZUVPlayerStandInController::stackRows() {
    double width = rows_->bounds().size.width;
    double top = 0;
    // Places a row at the running offset and moves the offset by the row's height alone; callers
    // add the gaps. The inset applies to both sides, so 15 in a width of 375 leaves 345.
    auto place = [&](const UIViewPtr& row, double height, double left = 0) {
        row->setFrame(CGRectMake(left, top, width - 2 * left, height));
        top += height;
    };
    if (!infoCell_->isHidden()) {
        // The width is required and the height has the lowest fitting priority, so the cell's
        // constraints decide how high it becomes.
        CGSize fitting = infoCell_->contentView()->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
            CGSizeMake(width, 0), UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel);
        place(infoCell_, fitting.height);
    }
    place(relatedRow_, ZUVPlayRelatedRecommendCell::heightRelated());
    if (!discussTitle_->isHidden()) place(discussTitle_, kDiscussTitleHeight);
    top += 10;
    for (const auto& button : buttons_) {
        // Each button takes 40 points and a gap of 4, so three buttons use 132.
        place(button, kButtonHeight - 4, 15);
        top += 4;
    }
    if (feedRows_) {
        top += 10;
        place(feedRows_->tableView(), feedRows_->contentHeight());
    }
    // The final offset is the content height, so anything added below must move top before this
    // line.
    rows_->setContentSize(CGSizeMake(width, top));
}

// Follow and favour ask for an account first; a failed request has put the
// record back, so the rows are filled from it again.
bool ZUVPlayerStandInController::askSignInUnlessSignedIn() {
    // True means the sign-in view was put up and the caller must drop its action; the tap is not
    // repeated after signing in.
    if (ZUVLoginToken::getLoginState()) return false;
    ZUVLoginRegisterView::show();
    return true;
}

ZUVPlayViedoInfoCell::BlockChangeStatus ZUVPlayerStandInController::refillInformation() {
    std::weak_ptr<ZUVPlayerStandInController> weak =
        std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    // Reads the cell's item when the block runs, not when it is made, so a late answer refills the
    // rows with the video shown by then.
    return [weak] {
        auto self = weak.lock();
        if (self && self->infoCell_->item()) self->fillInformation(self->infoCell_->item());
    };
}

void ZUVPlayerStandInController::clickFollow() {
    if (!askSignInUnlessSignedIn()) infoCell_->changeFollowStatus(refillInformation());
}

void ZUVPlayerStandInController::clickFavor() {
    if (!askSignInUnlessSignedIn()) infoCell_->changeFavorStatus(refillInformation());
}

void ZUVPlayerStandInController::clickLike() {
    std::weak_ptr<ZUVPlayVideoFootView> weakFoot = foot_;
    // Likes go straight to the foot view, without the sign-in step that follow and favour have
    // here. Setting the foot's own item again redraws it from the record.
    foot_->changeLikeStatus([weakFoot] {
        auto foot = weakFoot.lock();
        if (foot && foot->item()) foot->setItem(foot->item());
    });
}

void ZUVPlayerStandInController::payingViewEventBeginLoad() {
    // The video being bought is taken from the mask and carried with the request, so the outcome
    // is booked on that record even if another one has been chosen since.
    auto video = mask_->item();
    if (!video) return;
    Json parameters = {{"vid", video->vid}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVPlayerStandInController> weak =
        std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "BuyVideo", parameters, [weak, video](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            if (auto self = weak.lock()) self->answerPurchase(video, exchanged, result);
        });
}

// Turns the purchase answer into one of the mask's outcome calls. The changes to the record sit in
// blocks that the mask runs last, after its own ending.
void ZUVPlayerStandInController::answerPurchase(const std::shared_ptr<ZUVViedoInfo>& video, bool exchanged,
                                                const std::shared_ptr<ZUVResult>& result) {
    // Read before takeBalance, so that the subtraction further down starts from the balance as it
    // was before this answer.
    const int64_t balanceBefore = ZUVPersonInfo::getMyself() ? ZUVPersonInfo::getMyself()->biAmount : 0;
    const bool tookBalance = ZUVPaidViewingReply::takeBalance(exchanged, result.get());
    // A negative price marks a bought video, as the blocks below store it. The absolute value
    // gives the same amount whichever sign the record has now.
    const int64_t paid = std::abs(video->price);
    std::weak_ptr<ZUVPlayerStandInController> weak =
        std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    auto showAgain = [weak, video] {
        if (auto self = weak.lock()) self->showPlayableVideo(video);
    };
    // Without an answer the code is 0, and the chain ends in the general failure branch.
    const int64_t errcode = exchanged && result ? result->errcode : 0;
    if (exchanged && result && result->success) {
        mask_->payingViewEventSuccess([video, paid, tookBalance, balanceBefore, showAgain] {
            // The price changes before showAgain, which sets the mask from the record and asks
            // canPlay: a price of 30 becomes -30 first.
            video->price = -paid;
            auto myself = ZUVPersonInfo::getMyself();
            // Used only when the answer brought no balance: 100 less 30 gives 70, and the result
            // never drops below 0.
            if (myself && !tookBalance) myself->biAmount = std::max<int64_t>(0, balanceBefore - paid);
            showAgain();
            const int64_t balance = myself ? myself->biAmount : 0;
            // The amount paid is added back for the starting value, so a balance of 70 after
            // paying 30 runs from 100 to 70.
            ZUVPaySuceessView::showFromValue(balance + paid, balance);
            ZUVStatisticData::defaltStat()->trackEvent("e3030", std::to_string(video->vid),
                                                       Json{{"s0014", video->price}});
        });
    } else if (exchanged && result && errcode == kAlreadyBoughtErrcode) {
        // Already bought: the record is marked as paid, but this block deducts nothing and shows
        // no payment view.
        mask_->payingViewEventHasPayed([video, paid, showAgain] {
            video->price = -paid;
            showAgain();
        });
    } else if (exchanged && result && errcode == kBecameFreeErrcode) {
        mask_->payingViewEventHasFree([video, showAgain] {
            video->price = 0;
            showAgain();
        });
    } else if (exchanged && result && errcode == ZUVPaidViewingReply::kBalanceLessErrcode) {
        // The price stays as it was, so the video can still be bought after recharging.
        mask_->payingViewEventFailedBalanceLess(true, video->price, ZUVPaidViewingReply::needMoney(*result), "");
        mask_->trackEventShowBalanceUnenough();
    } else {
        // Also covers a request that got no answer. The record is left unchanged.
        mask_->payingViewEventFailedBalanceLess(false, video->price, 0, "");
    }
}

// Does nothing if another video was chosen in the meantime; the record keeps its new price for the
// next time it is shown. The mask is refreshed first, since its view depends on whether the video
// is paid for.
void ZUVPlayerStandInController::showPlayableVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (shown_ != video) return;
    mask_->setItem(video);
    if (video->canPlay()) playVideo(video);
}

void ZUVPlayerStandInController::loadAdForVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    // The request holds the record weakly and doesn't need this screen: the ad is kept if the
    // record still exists, even after the screen has closed.
    std::weak_ptr<ZUVViedoInfo> weakVideo = video;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetAdInfoForVideo", {{"vid", video->vid}},
        [weakVideo](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto video = weakVideo.lock();
            if (!video || !success || !result || !result->success) return;
            const auto& ads = result->data.list();
            // Only the first ad in the list is used; an empty list leaves the record without one,
            // so the next play asks again.
            auto ad = ads.empty() ? nullptr : ads.front().objectAs<ZUVAdInfo>();
            if (!ad) return;
            video->adInfo = ad;
            // The end panel shows the ad of the video that is playing only.
            auto player = ZUVPlayerView::sharedPlayerView();
            if (player->infoPlay() == video) player->setInfoPlay(video);
        });
}

bool ZUVPlayerStandInController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayerStandInController> actions{
        {"clickVideoButton:", &ZUVPlayerStandInController::clickVideoButton},
        {"clickHeaderPlayViedo", &ZUVPlayerStandInController::clickHeaderPlayViedo},
        {"clickFollow", &ZUVPlayerStandInController::clickFollow},
        {"clickLike", &ZUVPlayerStandInController::clickLike}};
    // Names not in this table go on to the base controller. A new addTarget name on this screen
    // needs an entry here, while clickFavor has none because a block calls it directly.
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}
