#pragma once
// The on-screen keyboard, as the screens see it: it comes up when a text
// input begins editing and goes down when editing ends and no other input
// takes over, announcing both with the keyboard notifications. Their user
// info holds the begin and end frames (GeometryValues rectangles in screen
// coordinates), the animation duration and curve. The height follows the
// keyboard type.
#include <memory>

#include "Geometry.h"
#include "UITextInputTraits.h"

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

class SoftwareKeyboard {
public:
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int64_t kAnimationCurve = 7;

    static std::shared_ptr<SoftwareKeyboard> shared();
    static std::shared_ptr<SoftwareKeyboard> create() { return std::make_shared<SoftwareKeyboard>(); }

    // A text input began editing: the keyboard for its type comes up (it
    // announces itself again when another input takes over).
    void inputBeganEditing(UIKeyboardType type);
    // A text input ended editing: unless another one begins before the main
    // queue gets to it, the keyboard goes down.
    void inputEndedEditing();

    bool isVisible() const { return visible_; }
    // On screen while visible, else just below the screen.
    CGRect frame() const { return frame_; }
    static double heightForKeyboardType(UIKeyboardType type);

private:
    bool visible_ = false;
    int editingInputs_ = 0;
    CGRect frame_;

    static CGRect hiddenFrame(double height);
    void announce(const char* willName, const char* didName, CGRect begin, CGRect end);
};
