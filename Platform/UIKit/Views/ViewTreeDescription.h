#pragma once
// A text picture of a view tree, for debugging and for tests that read what
// a person would see. One line per view, indented two spaces per level:
//
//   UIWindow (0,0 375x667)
//     UIView (0,0 375x667) [ZUVLoginController]
//       UILabel (16,80 343x21) "登录"
//       UIButton (8,20 44x44) "返回" image "bar_backdirection" disabled
//       UIView (0,0 375x64) hidden
//
// Frames are in the superview's coordinates, numbers with at most two
// decimals. A controller's root view names its controller's class in
// brackets. Labels show their text, buttons their current title and images,
// image views their image's name (or its size when it has none); controls
// add selected, highlighted and disabled. A text field shows its text (a
// dot per character when secure) or its placeholder, its clear button and
// whether it is editing; a text view its text and whether it is editing.
// Switches, sliders, progress bars, page dots and pickers show their state
// (on, value 0.5, progress 0.25, page 2 of 5, the chosen row of each wheel)
// without their parts. A hidden or fully transparent
// view shows on its line without its subviews; the label and image views a
// button keeps for its own title and image are not listed.
#include <string>

#include "UIView.h"

namespace ViewTreeDescription {

std::string describe(const UIView& view);

}  // namespace ViewTreeDescription
