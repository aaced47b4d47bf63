/*
 * Copies an avatar's image into an overlay on the key window and animates it between the avatar's
 * frame and a screen-wide one. showImage records the start frame, builds the backdrop and picture,
 * and attaches the tap and pinch that call hideImage and scaleImage by name. hideImage finds its
 * overlay through the tap's view, while the start frame and the last pinch scale are shared by all
 * showings.
 */
#include "Common/PhotoBrowser/ZUVAvatarPhotoBrowser.h"

#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIPanGestureRecognizer.h"
#include "UIPinchGestureRecognizer.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

std::shared_ptr<ZUVAvatarPhotoBrowser> ZUVAvatarPhotoBrowser::shareInstance() {
    return SingletonRegistry::shared<ZUVAvatarPhotoBrowser>();
}

bool ZUVAvatarPhotoBrowser::lookupAction(const std::string& name, ActionHandler* handler) {
    // The names must match the strings given to the recognizers in showImage, or their gestures
    // find no handler.
    static const ActionTable<ZUVAvatarPhotoBrowser> actions{
        {"hideImage:", &ZUVAvatarPhotoBrowser::hideImage},
        {"scaleImage:", &ZUVAvatarPhotoBrowser::scaleImage},
    };
    return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
}

void ZUVAvatarPhotoBrowser::showImage(const std::shared_ptr<UIImageView>& avatarImageView) {
    if (!avatarImageView) return;
    UIImagePtr image = avatarImageView->image();
    // The width is a divisor in the height computed below, so it must not be zero.
    if (!image || image->size().width <= 0 || image->size().height <= 0) return;
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;

    lastScale_ = 1;
    shownImage_ = image;
    CGSize screen = UIScreen::mainScreen()->bounds().size;

    auto backdrop = UIView::create(CGRectMake(0, 0, screen.width, screen.height));
    backdrop->setBackgroundColor(UIColor::blackColor());
    backdrop->setAlpha(0);

    // Taken in window coordinates; the backdrop starts at the window's origin, so the same numbers
    // serve as the picture's frame inside it.
    startFrame_ = avatarImageView->convertRectToView(avatarImageView->bounds(), window);
    auto picture = UIImageView::create(startFrame_);
    picture->setImage(image);
    picture->setTag(kPictureTag);
    // Image views ignore touches by default, and the pinch would never reach the picture.
    picture->setUserInteractionEnabled(true);
    picture->setMultipleTouchEnabled(true);
    backdrop->addSubview(picture);
    window->addSubview(backdrop);

    auto self = std::static_pointer_cast<ZUVAvatarPhotoBrowser>(shared_from_this());
    backdrop->addGestureRecognizer(UITapGestureRecognizer::create(self, "hideImage:"));
    auto pinch = UIPinchGestureRecognizer::create(self, "scaleImage:");
    pinch->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(self));
    picture->addGestureRecognizer(pinch);

    CGSize size = image->size();
    // Keeps the proportions at full width: a 300 x 400 image on a 375 x 667 screen becomes 500
    // high, with its top at 83.5.
    double height = size.height * screen.width / size.width;
    UIView::animateWithDuration(kAnimationDuration, [&] {
        picture->setFrame(CGRectMake(0, (screen.height - height) / 2, screen.width, height));
        backdrop->setAlpha(1);
    });
}

void ZUVAvatarPhotoBrowser::hideImage(const NSObjectPtr& tap) {
    auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(tap);
    auto backdrop = recognizer ? recognizer->view() : nullptr;
    if (!backdrop) return;
    auto picture = backdrop->viewWithTag(kPictureTag);
    CGRect startFrame = startFrame_;
    UIView::animateWithDuration(
        kAnimationDuration,
        [&] {
            if (picture) picture->setFrame(startFrame);
            backdrop->setAlpha(0);
        },
        [weakBackdrop = std::weak_ptr<UIView>(backdrop)](bool) {
            // The overlay is removed only after the animation, so the shrinking stays visible.
            if (auto shown = weakBackdrop.lock()) shown->removeFromSuperview();
        });
}

void ZUVAvatarPhotoBrowser::scaleImage(const NSObjectPtr& pinch) {
    auto recognizer = std::dynamic_pointer_cast<UIPinchGestureRecognizer>(pinch);
    if (!recognizer) return;
    // A pinch the system cancels ends it as well, so the next one starts
    // afresh.
    auto state = recognizer->state();
    if (state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerStateCancelled) {
        lastScale_ = 1;
        return;
    }
    double scale = recognizer->scale();
    // The recognizer's scale counts from the start of the pinch, so only the change is applied to
    // the transform. Going from 1.2 to 1.5 gives a factor of 1.3, and an unchanged scale gives 1.
    double factor = 1 - (lastScale_ - scale);
    if (auto picture = recognizer->view()) {
        picture->setTransform(CGAffineTransformScale(picture->transform(), factor, factor));
    }
    // Kept for the next change, which is measured against it.
    lastScale_ = scale;
}

bool ZUVAvatarPhotoBrowser::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer, const std::shared_ptr<UIGestureRecognizer>&) {
    return !std::dynamic_pointer_cast<UIPanGestureRecognizer>(gestureRecognizer);
}
