/*
 * Plays one video inside an image view whose own picture is the cover. prepareForPlaying builds
 * the player, its layer and the icon once, during init, and layoutSubviews gives the layer and the
 * icon their real places. play(), pause() and tapAction() keep the player, the icon and `playing`
 * in step, and the end of the video rewinds it before `playing` is cleared.
 */
#include "UI/Player/SimpleVideoPlayer.h"

#include <string>

#include "AVPlayerItem.h"
#include "CMTime.h"
#include "Log.h"
#include "NSNotificationCenter.h"
#include "UIColor.h"
#include "UITapGestureRecognizer.h"

std::shared_ptr<SimpleVideoPlayer> SimpleVideoPlayer::create(const NSURL& videoUrl, const UIImagePtr& playIcon,
                                                             const UIImagePtr& videoCover) {
    return createObject<SimpleVideoPlayer>(
        [&](SimpleVideoPlayer& view) { return view.initWithVideoUrl(videoUrl, playIcon, videoCover); });
}

bool SimpleVideoPlayer::initWithVideoUrl(const NSURL& url, const UIImagePtr& icon, const UIImagePtr& cover) {
    if (!initWithFrame(CGRectZero)) return false;
    // These fields must be set before prepareForPlaying, which reads the address and the icon from
    // them.
    videoUrl = url;
    playIcon = icon;
    videoCover = cover;
    // Image views ignore touches by default, so without this the tap recognizer would never fire.
    setUserInteractionEnabled(true);
    setImage(cover);
    prepareForPlaying();
    return true;
}

SimpleVideoPlayer::~SimpleVideoPlayer() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    Log::debug("simpleVideoPlayer---delloc");
}

bool SimpleVideoPlayer::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<SimpleVideoPlayer> actions{{"tapAction", &SimpleVideoPlayer::tapAction}};
    return actions.find(this, name, handler) || UIImageView::lookupAction(name, handler);
}

void SimpleVideoPlayer::prepareForPlaying() {
    auto item = AVPlayerItem::playerItemWithURL(*videoUrl);
    player = AVPlayer::playerWithPlayerItem(item);

    // The notification centre holds the block, so a strong pointer in it would keep this view
    // alive and the destructor that removes the observer would not run.
    std::weak_ptr<SimpleVideoPlayer> weak = std::static_pointer_cast<SimpleVideoPlayer>(shared_from_this());
    NSNotificationCenter::defaultCenter()->addObserver(
        this, AVPlayerItemDidPlayToEndTimeNotification,
        [weak](const auto&) {
            if (auto self = weak.lock()) self->playerItemDidReachEnd();
        },
        item);

    // Over the cover, which is this view's own picture.
    auto videoLayer = AVPlayerLayer::playerLayerWithPlayer(player);
    // The bounds are still empty here, as init used CGRectZero; layoutSubviews sets the real size.
    videoLayer->setFrame(bounds());
    layer()->addSublayer(videoLayer);
    playerLayer_ = videoLayer;

    auto iconView = UIImageView::createWithImage(playIcon);
    // Gives the half-clear backing rounded corners; with an icon of 70 by 70 it is a full circle.
    iconView->layer()->setCornerRadius(kPlayIconCornerRadius);
    iconView->setBackgroundColor(UIColor::colorWithWhite(0, kPlayIconBackgroundAlpha));
    // Added after the video layer, so the icon is drawn above the video.
    addSubview(iconView);
    playIconView_ = iconView;

    // The recognizer sits on the whole view, so a tap beside the icon counts too.
    addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "tapAction"));
}

void SimpleVideoPlayer::play() {
    if (playing) return;
    player->play();
    if (auto icon = playIconView()) icon->setHidden(true);
    playing = true;
}

void SimpleVideoPlayer::pause() {
    if (!playing) return;
    player->pause();
    if (auto icon = playIconView()) icon->setHidden(false);
    playing = false;
}

void SimpleVideoPlayer::tapAction() {
    auto icon = playIconView();
    if (playing) {
        player->pause();
        if (icon) icon->setHidden(false);
    } else {
        player->play();
        if (icon) icon->setHidden(true);
        // Nothing here sets the cover again, so later pauses show the video's frame instead.
        setImage(nullptr);
    }
    playing = !playing;
}

void SimpleVideoPlayer::playerItemDidReachEnd() {
    if (auto icon = playIconView()) icon->setHidden(false);
    std::weak_ptr<SimpleVideoPlayer> weak = std::static_pointer_cast<SimpleVideoPlayer>(shared_from_this());
    // The rewind finishes later, and `playing` stays true until then. The block ignores whether
    // the seek completed, so the flag is cleared either way.
    player->seekToTime(kCMTimeZero, [weak](bool) {
        if (auto self = weak.lock()) self->playing = false;
    });
}

void SimpleVideoPlayer::layoutSubviews() {
    UIImageView::layoutSubviews();
    if (auto videoLayer = playerLayer()) videoLayer->setFrame(bounds());
    if (auto icon = playIconView()) {
        // The icon keeps its picture's own size; without a picture it shrinks to nothing.
        CGSize size = playIcon ? playIcon->size() : CGSizeZero;
        icon->setFrame(CGRectMake(0, 0, size.width, size.height));
        icon->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
    }
}
