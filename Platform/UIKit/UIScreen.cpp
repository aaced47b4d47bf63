/*
 * Creates and shares the screen object and derives its pixel bounds: 375 x 667 at scale 2 gives
 * 750 x 1334.
 */
#include "UIScreen.h"

#include "SingletonRegistry.h"

std::shared_ptr<UIScreen> UIScreen::create() {
    return createObject<UIScreen>();
}

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
    return SingletonRegistry::shared<UIScreen>();
}

CGRect UIScreen::nativeBounds() const {
    return CGRectMake(0, 0, bounds_.size.width * scale_, bounds_.size.height * scale_);
}
