#pragma once
// The pop-in and pop-out of the modal cards: a shade and a box fade in
// while the box grows from 1 % of its size past its full size (0.2 s) and
// settles at it (0.1 s); going, both fade out while the box shrinks back to
// 1 % (0.2 s), and then the card leaves its superview.
#include <functional>
#include <memory>

#include "UIView.h"

namespace ZUVPopAnimation {

inline constexpr double kHiddenScale = 0.01;
inline constexpr double kOvershootScale = 1.1;

// Shade and box at one alpha, the box at one scale.
void setState(const UIViewPtr& shade, const UIViewPtr& box, double alpha, double scale);
// `settles` is asked once the box has grown: false (the card is already
// going) leaves it as it is.
void popIn(const UIViewPtr& shade, const UIViewPtr& box, std::function<bool()> settles);
void popOut(const UIViewPtr& card, const UIViewPtr& shade, const UIViewPtr& box);

}  // namespace ZUVPopAnimation
