/*
 * Keeps a layer and its player registered with each other and turns the player's pictures into
 * layer contents. Setting a player adds the layer to it; replacing the player or destroying the
 * layer removes it again. Pictures arrive through showPicture, and whether there are contents
 * decides readiness.
 */
#include "AVPlayerLayer.h"

#include <cmath>

#include "UIScreen.h"

namespace {

const char* contentsGravityFor(const std::string& videoGravity) {
    if (videoGravity == AVLayerVideoGravityResizeAspectFill) return kCAGravityResizeAspectFill;
    if (videoGravity == AVLayerVideoGravityResize) return kCAGravityResize;
    return kCAGravityResizeAspect;
}

}  // namespace

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::layer() {
    auto layer = createObject<AVPlayerLayer>();
    if (layer) layer->setContentsGravity(kCAGravityResizeAspect);
    return layer;
}

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::playerLayerWithPlayer(const AVPlayerPtr& player) {
    auto layer = AVPlayerLayer::layer();
    if (layer) layer->setPlayer(player);
    return layer;
}

AVPlayerLayer::~AVPlayerLayer() {
    if (player_) player_->removeLayer(this);
}

void AVPlayerLayer::setPlayer(const AVPlayerPtr& player) {
    if (player == player_) return;
    // Must run before player_ is overwritten: the old player would otherwise keep this layer in
    // its list.
    if (player_) player_->removeLayer(this);
    player_ = player;
    if (player_) {
        // shared_from_this needs a shared_ptr that already owns the layer, so a player can only be
        // set after creation, as playerLayerWithPlayer does.
        player_->addLayer(std::static_pointer_cast<AVPlayerLayer>(shared_from_this()));
    } else {
        // With no player left to replace it, the last picture would stay on screen.
        showPicture(nullptr);
    }
}

void AVPlayerLayer::setVideoGravity(const std::string& gravity) {
    bool known = gravity == AVLayerVideoGravityResizeAspect || gravity == AVLayerVideoGravityResizeAspectFill ||
                 gravity == AVLayerVideoGravityResize;
    videoGravity_ = known ? gravity : AVLayerVideoGravityResizeAspect;
    setContentsGravity(contentsGravityFor(videoGravity_));
}

CGRect AVPlayerLayer::videoRect() const {
    CGSize size = player_ && player_->currentItem() ? player_->currentItem()->presentationSize() : CGSizeZero;
    if (size.width <= 0 || size.height <= 0) return CGRectZero;
    return CALayerContentsRect(contentsGravity(), size, bounds());
}

CGSize AVPlayerLayer::pixelSize() const {
    double scale = UIScreen::mainScreen()->scale();
    CGSize pixels{bounds().size.width * scale, bounds().size.height * scale};
    // Written as negated >= so that NaN is rejected too. A width of 0.4 at scale 2 is 0.8 pixels
    // and gives the zero size.
    if (!(pixels.width >= 1) || !(pixels.height >= 1) || !std::isfinite(pixels.width) || !std::isfinite(pixels.height))
        return CGSizeZero;
    return pixels;
}

Value AVPlayerLayer::valueForKey(const std::string& key) const {
    if (key == "readyForDisplay") return Value(isReadyForDisplay());
    return CALayer::valueForKey(key);
}

void AVPlayerLayer::showPicture(const CGImagePtr& picture) {
    if (picture == contents()) return;
    // Readiness is derived from the contents, so it has to be read before they change. Swapping
    // one picture for another notifies nobody.
    bool wasReady = isReadyForDisplay();
    setContents(picture);
    if (wasReady != isReadyForDisplay() && isObserved("readyForDisplay")) {
        didChangeValueForKey("readyForDisplay", Value(wasReady), Value(isReadyForDisplay()));
    }
}
