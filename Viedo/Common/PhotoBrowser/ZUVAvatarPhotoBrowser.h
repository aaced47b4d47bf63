#pragma once
// An avatar shown full screen: from a tap on an avatar image view, the
// picture grows from the avatar's place to the screen's width over a black
// backdrop in the key window, zooms with two fingers, and shrinks back into
// the avatar's place on a tap. One shared browser; each showing replaces
// what the previous one kept (a second showing over a shown overlay makes
// both close to the newer avatar's place).
#include <memory>

#include "Geometry.h"
#include "NSObject.h"
#include "UIGestureRecognizerDelegate.h"
#include "UIImage.h"
#include "UIImageView.h"

class ZUVAvatarPhotoBrowser : public NSObject, public UIGestureRecognizerDelegate {
public:
    // The picture's tag inside the backdrop.
    static constexpr int64_t kPictureTag = 1;
    static constexpr double kAnimationDuration = 0.3;

    static std::shared_ptr<ZUVAvatarPhotoBrowser> shareInstance();
    static std::shared_ptr<ZUVAvatarPhotoBrowser> create() { return createObject<ZUVAvatarPhotoBrowser>(); }

    // Shows the view's image full screen. A view without an image, an image
    // without width or height, or an app without a key window shows
    // nothing.
    void showImage(const std::shared_ptr<UIImageView>& avatarImageView);
    // The backdrop's tap: the picture returns to the avatar's place, then
    // the overlay goes.
    void hideImage(const NSObjectPtr& tap);
    // The picture's pinch: each change scales the picture by one plus the
    // change of the pinch's scale since the last one; no bounds. The zoom
    // stays until the overlay closes; the next pinch goes on from it.
    void scaleImage(const NSObjectPtr& pinch);

    // The pinch runs together with every gesture but pans.
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) override;

    // The avatar's place in the key window, taken at the last showing.
    CGRect startFrame() const { return startFrame_; }
    const UIImagePtr& shownImage() const { return shownImage_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    double lastScale_ = 1;
    CGRect startFrame_;
    UIImagePtr shownImage_;
};
