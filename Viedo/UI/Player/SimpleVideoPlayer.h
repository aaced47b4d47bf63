#pragma once
// A small preview of one video in place: the cover image with a round play
// icon in its middle; a tap plays the video over the cover, another pauses
// it. No controls, no progress, and not the shared player: each preview has
// a player of its own. When the video ends the icon returns and the next
// tap plays it from the start. The draft box and the download centre show
// their previews with it. Main thread.
#include <memory>
#include <optional>

#include "AVPlayer.h"
#include "AVPlayerLayer.h"
#include "NSURL.h"
#include "UIImage.h"
#include "UIImageView.h"

class SimpleVideoPlayer : public UIImageView {
public:
    static constexpr double kPlayIconCornerRadius = 35;
    static constexpr double kPlayIconBackgroundAlpha = 0.5;

    // Shows the cover with the icon; the video starts only on a tap or play().
    static std::shared_ptr<SimpleVideoPlayer> create(const NSURL& videoUrl, const UIImagePtr& playIcon,
                                                     const UIImagePtr& videoCover);
    bool initWithVideoUrl(const NSURL& videoUrl, const UIImagePtr& playIcon, const UIImagePtr& videoCover);
    ~SimpleVideoPlayer() override;

    // Starts the video and hides the icon (nothing while playing).
    void play();
    // Pauses the video and shows the icon (nothing while paused).
    void pause();

    // The icon view's tap target: pauses or plays, and a first play takes
    // the cover away.
    void tapAction();

    void layoutSubviews() override;

    bool playing = false;
    std::optional<NSURL> videoUrl;
    UIImagePtr playIcon;
    UIImagePtr videoCover;
    AVPlayerPtr player;
    std::shared_ptr<UIImageView> playIconView() const { return playIconView_.lock(); }
    AVPlayerLayerPtr playerLayer() const { return playerLayer_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void prepareForPlaying();
    void playerItemDidReachEnd();

    std::weak_ptr<UIImageView> playIconView_;  // kept by the view tree
    std::weak_ptr<AVPlayerLayer> playerLayer_;  // kept by the layer tree
};
