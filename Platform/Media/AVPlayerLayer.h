#pragma once
// A layer that shows its player's current picture as its bitmap contents,
// placed in its bounds by the video gravity. The player hands it each new
// picture on its display link; the layer tree draws it like any contents
// (in the window and in screenshots). The player has its pictures made at
// the layer's size in device pixels, so drawing one copies it.
#include <memory>
#include <string>

#include "AVPlayer.h"
#include "CALayer.h"

inline constexpr const char* AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* AVLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr const char* AVLayerVideoGravityResize = "AVLayerVideoGravityResize";

class AVPlayerLayer : public CALayer {
public:
    static std::shared_ptr<AVPlayerLayer> layer();
    static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(const AVPlayerPtr& player);
    ~AVPlayerLayer() override;

    // The layer keeps its player.
    const AVPlayerPtr& player() const { return player_; }
    void setPlayer(const AVPlayerPtr& player);

    // One of the three gravities; anything else counts as resize-aspect.
    const std::string& videoGravity() const { return videoGravity_; }
    void setVideoGravity(const std::string& gravity);

    // A picture is shown. Observable as "readyForDisplay".
    bool isReadyForDisplay() const { return contents() != nullptr; }
    // Where the picture lies in the bounds under the gravity (zero before
    // the size is known).
    CGRect videoRect() const;
    // The layer's bounds in device pixels of the main screen: the box its
    // pictures are made for.
    CGSize pixelSize() const;

    Value valueForKey(const std::string& key) const override;

private:
    friend class AVPlayer;
    // The one place a picture becomes the contents.
    void showPicture(const CGImagePtr& picture);

    AVPlayerPtr player_;
    std::string videoGravity_ = AVLayerVideoGravityResizeAspect;
};

using AVPlayerLayerPtr = std::shared_ptr<AVPlayerLayer>;
