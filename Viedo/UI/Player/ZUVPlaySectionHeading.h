#pragma once
// The play screen's section headings (related videos, comments) share one
// look: a 2×12 red mark ten points from the left and the title in 12-point
// 0x333333 beside it. Each cell places the title to suit its own height.
#include <memory>
#include <string>

#include "UILabel.h"
#include "UIView.h"

namespace ZUVPlaySectionHeading {

// Adds the red mark to `content` with its top `markTop` points down.
UIViewPtr addMark(const UIViewPtr& content, double markTop);

// The heading's label showing `title`, added to `content`, not yet placed.
std::shared_ptr<UILabel> addTitle(const UIViewPtr& content, const std::string& title);

}  // namespace ZUVPlaySectionHeading
