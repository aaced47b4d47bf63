/*
 * Counts the text inputs that are editing and turns the count into a visible flag, a keyboard
 * frame and pairs of will and did notifications. A begin takes effect at once, while an end is
 * decided later on the main queue, so moving between inputs changes the frame with no hide in
 * between. Both paths store the new state before announcing it, so observers already read the new
 * frame.
 */
#include "SoftwareKeyboard.h"

#include "Clock.h"
#include "DispatchQueue.h"
#include "GeometryValues.h"
#include "NSNotificationCenter.h"
#include "NSRunLoop.h"
#include "SingletonRegistry.h"
#include "UIScreen.h"

std::shared_ptr<SoftwareKeyboard> SoftwareKeyboard::shared() {
    return SingletonRegistry::shared<SoftwareKeyboard>();
}

double SoftwareKeyboard::heightForKeyboardType(UIKeyboardType type) {
    switch (type) {
    case UIKeyboardTypeNumberPad:
    case UIKeyboardTypePhonePad:
    case UIKeyboardTypeDecimalPad: return 216;
    default: return 253;  // letters with the suggestion bar
    }
}

CGRect SoftwareKeyboard::hiddenFrame(double height) {
    CGRect screen = UIScreen::mainScreen()->bounds();
    return CGRectMake(0, screen.size.height, screen.size.width, height);
}

void SoftwareKeyboard::announce(const char* willName, const char* didName, CGRect begin, CGRect end) {
    ValueMap info{{UIKeyboardFrameBeginUserInfoKey, valueWithCGRect(begin)},
                  {UIKeyboardFrameEndUserInfoKey, valueWithCGRect(end)},
                  {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                  {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
    NSNotificationCenter::defaultCenter()->postNotificationName(willName, nullptr, info);
    // The "did" notice comes when the keyboard's own animation would end.
    std::string name = didName;
    // The block runs after this call has returned, so it holds its own copies of the name and the
    // user info.
    NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + kAnimationDuration, RunLoopMode::Common, [name, info] {
        NSNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, info);
    });
}

void SoftwareKeyboard::inputBeganEditing(UIKeyboardType type) {
    ++editingInputs_;
    double height = heightForKeyboardType(type);
    CGRect screen = UIScreen::mainScreen()->bounds();
    // A keyboard already up starts from where it is: on a screen 568 high, going from letters to a
    // number pad moves the top from 315 to 352.
    CGRect begin = visible_ ? frame_ : hiddenFrame(height);
    frame_ = CGRectMake(0, screen.size.height - height, screen.size.width, height);
    visible_ = true;
    announce(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, begin, frame_);
}

void SoftwareKeyboard::inputEndedEditing() {
    // A count of -1 would only reach 0 at the next begin, and a pending hide would then take down
    // a keyboard in use.
    if (editingInputs_ > 0) --editingInputs_;
    std::weak_ptr<SoftwareKeyboard> weakSelf = shared();
    DispatchQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self || !self->visible_ || self->editingInputs_ > 0) return;
        CGRect begin = self->frame_;
        self->visible_ = false;
        self->frame_ = hiddenFrame(begin.size.height);
        self->announce(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, begin, self->frame_);
    });
}
