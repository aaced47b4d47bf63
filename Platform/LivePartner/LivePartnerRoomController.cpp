/*
 * Shows one partner room full screen: the picture at the back, then the state text, the anchor's
 * header and the buttons. create fills in the room before the view loads; viewDidLoad then builds
 * the views and startPlaying prepares the player, which runs only from viewWillAppear. Item
 * changes come back through weak callbacks to itemChanged and itemEnded, and ended_ stops any
 * later restart. Follow and gold-coin taps go through the kit to its host, and both links are
 * weak, so either may be gone by the time of a tap.
 */
#include "LivePartnerRoomController.h"

#include "AVPlayerItem.h"
#include "LivePartnerKit.h"
#include "NSNotificationCenter.h"
#include "NSURL.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImageView+ImageLoading.h"
#include "UINavigationController.h"

namespace {

constexpr double kMargin = 12;
constexpr double kHeaderTop = 24;
constexpr double kHeaderHeight = 44;
constexpr double kHeaderWidth = 210;
constexpr double kAvatarSide = 36;
constexpr double kButtonHeight = 32;
constexpr double kFollowWidth = 60;
constexpr double kCloseWidth = 52;
constexpr double kGoldCoinWidth = 64;
constexpr double kBottomGap = 24;
constexpr uint32_t kAccent = 0xE6453C;
constexpr uint32_t kGold = 0xFFAB31;

std::string viewersText(int64_t online) { return std::to_string(online) + " 在线"; }

}  // namespace

std::shared_ptr<LivePartnerRoomController> LivePartnerRoomController::create(LivePartnerRoom room, bool signedIn,
                                                                             std::weak_ptr<LivePartnerKit> kit) {
    auto controller = createObject<LivePartnerRoomController>();
    if (!controller) return nullptr;
    controller->room_ = std::move(room);
    controller->signedIn_ = signedIn;
    // A guest starts as not followed, whatever the room data says.
    controller->followed_ = signedIn && controller->room_.followed;
    controller->kit_ = std::move(kit);
    return controller;
}

LivePartnerRoomController::~LivePartnerRoomController() {
    // The observers were registered under this raw pointer, so they have to go before the object
    // does.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (player_) {
        player_->pause();
        player_->replaceCurrentItemWithPlayerItem(nullptr);
    }
}

std::shared_ptr<UIButton> LivePartnerRoomController::pillButton(const char* title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // Half of the 32 pt height rounds the ends fully; the button's frame must keep that height, as
    // the layout code does.
    button->layer()->setCornerRadius(kButtonHeight / 2);
    button->setClipsToBounds(true);
    return button;
}

void LivePartnerRoomController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    playerLayer_ = AVPlayerLayer::layer();
    playerLayer_->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    // Added first, so the picture lies beneath the label, header and buttons that follow.
    view()->layer()->addSublayer(playerLayer_);

    stateLabel_ = UILabel::create();
    stateLabel_->setTextColor(UIColor::whiteColor());
    stateLabel_->setFont(UIFont::systemFontOfSize(16));
    stateLabel_->setTextAlignment(NSTextAlignmentCenter);
    view()->addSubview(stateLabel_);

    buildHeader();
    buildButtons();
    // Comes last because it writes to stateLabel_ and hands the player to playerLayer_, which must
    // both exist by then.
    startPlaying();
}

void LivePartnerRoomController::buildHeader() {
    headerView_ = UIView::create();
    headerView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
    headerView_->layer()->setCornerRadius(kHeaderHeight / 2);
    view()->addSubview(headerView_);

    avatarView_ = UIImageView::create();
    avatarView_->setBackgroundColor(UIColor::darkGrayColor());
    avatarView_->setContentMode(UIViewContentModeScaleAspectFill);
    avatarView_->layer()->setCornerRadius(kAvatarSide / 2);
    avatarView_->setClipsToBounds(true);
    UIImageView_ImageLoading::setImageWithURL(avatarView_, NSURL::URLWithString(room_.avatar));
    headerView_->addSubview(avatarView_);

    nicknameLabel_ = UILabel::create();
    nicknameLabel_->setText(room_.nickname);
    nicknameLabel_->setTextColor(UIColor::whiteColor());
    nicknameLabel_->setFont(UIFont::systemFontOfSize(13));
    headerView_->addSubview(nicknameLabel_);

    onlineLabel_ = UILabel::create();
    onlineLabel_->setText(viewersText(room_.online));
    onlineLabel_->setTextColor(UIColor::colorWithWhite(1, 0.8));
    onlineLabel_->setFont(UIFont::systemFontOfSize(11));
    headerView_->addSubview(onlineLabel_);

    badgeLabel_ = UILabel::create();
    badgeLabel_->setText(room_.isReplay() ? kReplayBadge : kOnAirBadge);
    badgeLabel_->setTextColor(UIColor::whiteColor());
    badgeLabel_->setFont(UIFont::systemFontOfSize(11));
    badgeLabel_->setTextAlignment(NSTextAlignmentCenter);
    badgeLabel_->setBackgroundColor(room_.isReplay() ? UIColor::grayColor() : UIColor::colorWithRGBValue(kAccent));
    badgeLabel_->layer()->setCornerRadius(8);
    badgeLabel_->setClipsToBounds(true);
    // The badge and the title belong to the whole view, not to headerView_, so their frames are in
    // the view's coordinates.
    view()->addSubview(badgeLabel_);

    titleLabel_ = UILabel::create();
    titleLabel_->setText(room_.title);
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    view()->addSubview(titleLabel_);
}

void LivePartnerRoomController::buildButtons() {
    closeButton_ = pillButton(kCloseTitle);
    closeButton_->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
    // The action is passed by name and found by lookupAction, so this text must match an entry in
    // its table.
    closeButton_->addTarget(sharedController(), "closeTapped", UIControlEventTouchUpInside);
    view()->addSubview(closeButton_);
    // A guest has neither: following and paying need the partner's user.
    if (!signedIn_) return;
    // Both buttons below stay null for a guest, which is why showFollowed and the layout test them
    // first.
    followButton_ = pillButton(kFollowTitle);
    followButton_->addTarget(sharedController(), "followTapped", UIControlEventTouchUpInside);
    // Added to the view after the header, so it lies over the header's right end.
    view()->addSubview(followButton_);
    showFollowed();
    goldCoinButton_ = pillButton(kGoldCoinTitle);
    goldCoinButton_->setBackgroundColor(UIColor::colorWithRGBValue(kGold));
    goldCoinButton_->addTarget(sharedController(), "goldCoinTapped", UIControlEventTouchUpInside);
    view()->addSubview(goldCoinButton_);
}

void LivePartnerRoomController::startPlaying() {
    // No address comes out either when the scheme is not http or https or when the text does not
    // make a URL.
    auto url = room_.hasPlayableURL() ? NSURL::URLWithString(room_.playurl) : std::nullopt;
    // An on-air room's address is its live stream; a replay's is a file.
    auto item = !url ? nullptr
                : room_.status == LivePartnerRoom::kOnAir ? AVPlayerItem::playerItemWithLiveStreamURL(*url)
                                                          : AVPlayerItem::playerItemWithURL(*url);
    if (!item) {
        // player_ stays null on this path, so code that uses the player has to test it first.
        ended_ = true;
        showState(kEndedText);
        return;
    }
    player_ = AVPlayer::playerWithPlayerItem(item);
    // The player does not pause at the end of the item, so the seek in itemEnded is enough to make
    // a file loop.
    player_->actionAtItemEnd = AVPlayerActionAtItemEndNone;
    playerLayer_->setPlayer(player_);
    // The controller keeps the observations, and these keep the callbacks; a strong pointer in a
    // callback would close the circle and the room would never be freed.
    auto weak = std::weak_ptr<LivePartnerRoomController>(
        std::static_pointer_cast<LivePartnerRoomController>(sharedController()));
    auto changed = [weak](const KeyValueChange&) {
        if (auto self = weak.lock()) self->itemChanged();
    };
    // Both observations lead to itemChanged, which reads the item's current state, so the order in
    // which they arrive does not matter.
    statusObservation_ = item->observeValueForKeyPath("status", NSKeyValueObservingOptionNew, changed);
    bufferObservation_ = item->observeValueForKeyPath("playbackBufferEmpty", NSKeyValueObservingOptionNew, changed);
    auto center = NSNotificationCenter::defaultCenter();
    // Passing the item limits the observer to this room's playback; the end of another player's
    // item does not reach it.
    center->addObserver(
        this, AVPlayerItemDidPlayToEndTimeNotification,
        [weak](const auto&) {
            if (auto self = weak.lock()) self->itemEnded();
        },
        item);
    center->addObserver(
        this, AVPlayerItemFailedToPlayToEndTimeNotification,
        [weak](const auto&) {
            if (auto self = weak.lock()) self->itemChanged();
        },
        item);
    // Stands until the item reports a change. Playback itself starts in viewWillAppear.
    showState(kBufferingText);
}

void LivePartnerRoomController::itemChanged() {
    const auto& item = player_ ? player_->currentItem() : nullptr;
    // Once the room has ended, its final text stays; later buffer or status changes must not
    // replace it.
    if (!item || ended_) return;
    if (item->status() == AVPlayerItemStatusFailed) {
        // A stream that stops after it played has ended; one that never
        // played could not be loaded.
        ended_ = true;
        showState(playerLayer_->isReadyForDisplay() ? kEndedText : kFailedText);
        player_->pause();
        return;
    }
    // Only an item that is ready and has data buffered clears the text. If the buffer runs dry
    // during play, the buffering text comes back.
    showState(item->status() == AVPlayerItemStatusReadyToPlay && !item->isPlaybackBufferEmpty() ? "" : kBufferingText);
}

void LivePartnerRoomController::itemEnded() {
    // A live stream never reaches an end (a closed one fails): what ends is
    // a file, a replay's or an on-air room's recording, and it starts again.
    if (player_ && !ended_) player_->seekToTime(CMTimeMake(0, 600));
}

void LivePartnerRoomController::showState(const std::string& text) {
    stateLabel_->setText(text);
    // Empty text means playing, so the label is hidden over the picture.
    stateLabel_->setHidden(text.empty());
}

void LivePartnerRoomController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The room is full screen: the host's bar comes back when it leaves.
    if (auto navigation = navigationController()) {
        // Read before hiding, or the room would record its own hidden bar as the host's. It is
        // read anew on each appearance, since the host may have changed the bar while its page was
        // on top.
        hostBarHidden_ = navigation->isNavigationBarHidden();
        navigation->setNavigationBarHidden(true, animated);
    }
    // Also resumes after a page pushed over the room is closed, as viewDidDisappear paused the
    // player. An ended stream is not started again.
    if (player_ && !ended_) player_->play();
}

void LivePartnerRoomController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // Done before the room is gone, so the bar can return along with the transition.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(hostBarHidden_, animated);
}

void LivePartnerRoomController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    // Pausing waits until the room is out of sight, so the picture keeps moving during the
    // transition.
    if (player_) player_->pause();
}

void LivePartnerRoomController::followTapped() {
    auto kit = kit_.lock();
    auto host = kit ? kit->host() : nullptr;
    if (!host || !signedIn_) return;
    const bool before = followed_;
    // Taken before the host is asked, because the host may call setFollowed within that call. If
    // the count goes from 3 to 4 meanwhile, the toggle below is skipped; if it is still 3, the
    // state flips.
    const uint64_t settled = followSettles_;
    // A refusal leaves the state and the button as they were.
    if (!host->yx_isFollowInLiveRoomVC(sharedController(), room_.memberid)) return;
    // A host that settled the state while it was asked has the last word.
    if (followSettles_ == settled) setFollowed(!before);
}

void LivePartnerRoomController::setFollowed(bool followed) {
    if (!signedIn_) return;
    // Counts even when the value stays the same, so a host that confirms the current state also
    // stops the toggle in followTapped.
    ++followSettles_;
    followed_ = followed;
    showFollowed();
}

void LivePartnerRoomController::showFollowed() {
    // There is no button for a guest or before the view loads. A state set that early is kept in
    // followed_ and shown when buildButtons calls this.
    if (!followButton_) return;
    followButton_->setTitle(followed_ ? kFollowedTitle : kFollowTitle, UIControlStateNormal);
    followButton_->setBackgroundColor(followed_ ? UIColor::colorWithWhite(0, 0.35) : UIColor::colorWithRGBValue(kAccent));
}

void LivePartnerRoomController::goldCoinTapped() {
    auto kit = kit_.lock();
    auto host = kit ? kit->host() : nullptr;
    auto navigation = navigationController();
    // The host pushes its exchange page on this navigation controller, so without one there is
    // nothing to ask for.
    if (!host || !signedIn_ || !navigation) return;
    host->yx_liveKitGoRechargeByThirdPartyCoinAtNav(navigation);
}

void LivePartnerRoomController::closeTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void LivePartnerRoomController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    const CGRect bounds = view()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    playerLayer_->setFrame(bounds);
    // A 30 pt strip around the middle: at a height of 800 it runs from 385 to 415.
    stateLabel_->setFrame(CGRectMake(0, height / 2 - 15, width, 30));

    headerView_->setFrame(CGRectMake(kMargin, kHeaderTop, kHeaderWidth, kHeaderHeight));
    avatarView_->setFrame(CGRectMake(4, 4, kAvatarSide, kAvatarSide));
    const double textLeft = 4 + kAvatarSide + 8;
    // The text starts at 48. Signed in, 210 - 48 - 68 leaves 94 pt, ending just short of the
    // follow button; a guest has no such button and gets 150.
    const double textWidth = kHeaderWidth - textLeft - (signedIn_ ? kFollowWidth + 8 : 12);
    nicknameLabel_->setFrame(CGRectMake(textLeft, 5, textWidth, 18));
    onlineLabel_->setFrame(CGRectMake(textLeft, 23, textWidth, 16));
    // In the view's coordinates x is 12 + 210 - 60 - 6 = 156, which ends 6 pt inside the header's
    // right edge. y is 24 + 6 = 30, centring the button in the header.
    if (followButton_)
        followButton_->setFrame(CGRectMake(kMargin + kHeaderWidth - kFollowWidth - 6,
                                           kHeaderTop + (kHeaderHeight - kButtonHeight) / 2, kFollowWidth, kButtonHeight));
    // Sits 8 pt below the header, at y 76.
    badgeLabel_->setFrame(CGRectMake(kMargin, kHeaderTop + kHeaderHeight + 8, 40, 16));
    closeButton_->setFrame(CGRectMake(width - kMargin - kCloseWidth, kHeaderTop + (kHeaderHeight - kButtonHeight) / 2,
                                      kCloseWidth, kButtonHeight));
    // Leaves room for the gold-coin button and a margin between: at a width of 375 the title ends
    // at 287 and the button starts at 299. A guest's title keeps the same width.
    titleLabel_->setFrame(CGRectMake(kMargin, height - kBottomGap - kButtonHeight, width - 3 * kMargin - kGoldCoinWidth,
                                     kButtonHeight));
    if (goldCoinButton_)
        goldCoinButton_->setFrame(CGRectMake(width - kMargin - kGoldCoinWidth, height - kBottomGap - kButtonHeight,
                                             kGoldCoinWidth, kButtonHeight));
}

bool LivePartnerRoomController::lookupAction(const std::string& name, ActionHandler* handler) {
    // A new button action needs an entry here. Names not in the table go on to the base class.
    static const ActionTable<LivePartnerRoomController> actions{
        {"followTapped", &LivePartnerRoomController::followTapped},
        {"goldCoinTapped", &LivePartnerRoomController::goldCoinTapped},
        {"closeTapped", &LivePartnerRoomController::closeTapped}};
    return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
}
