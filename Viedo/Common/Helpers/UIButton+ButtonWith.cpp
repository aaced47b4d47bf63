/*
 * Makes custom-type buttons that are ready to add to a view. The two image variants share one
 * helper and differ only in the state that gets the second image; the title variant sets up its
 * button itself. The caller still has to give the button a frame or constraints.
 */
#include "Common/Helpers/UIButton+ButtonWith.h"

#include "DataCenter/Helpers/MakeSystemFont.h"

namespace UIButton_ButtonWith {

namespace {
// `otherState` is the control state that shows `otherImage`. A state given no image of its own
// falls back to the normal one, so setting two images is enough.
std::shared_ptr<UIButton> buttonWithImages(const std::string& normalImage, const std::string& otherImage,
                                           uint64_t otherState, const NSObjectPtr& target, const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(normalImage), UIControlStateNormal);
    button->setImage(UIImage::imageNamed(otherImage), otherState);
    button->addTarget(target, action, UIControlEventTouchUpInside);
    return button;
}
}  // namespace

std::shared_ptr<UIButton> buttonWithTitle(const std::string& title, double fontSize, const UIColorPtr& titleColor,
                                          const NSObjectPtr& target, const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(titleColor, UIControlStateNormal);
    // The font belongs to the label and not to a state, unlike the title and its colour, so it
    // holds for each state of the button.
    button->titleLabel()->setFont(MakeSystemFont(fontSize));
    button->addTarget(target, action, UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UIButton> buttonWithEnableImage(const std::string& enableImage, const std::string& disableImage,
                                                const NSObjectPtr& target, const std::string& action) {
    // The second image appears once the button's enabled flag is cleared.
    return buttonWithImages(enableImage, disableImage, UIControlStateDisabled, target, action);
}

std::shared_ptr<UIButton> buttonWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                                const NSObjectPtr& target, const std::string& action) {
    // A tap does not select a button by itself: the action has to switch the selected flag for the
    // second image to appear.
    return buttonWithImages(normalImage, selectedImage, UIControlStateSelected, target, action);
}

}  // namespace UIButton_ButtonWith
