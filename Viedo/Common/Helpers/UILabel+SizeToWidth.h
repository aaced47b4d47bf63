#pragma once
// Fitting a label around its text on one line (a chosen music title).
#include <memory>

#include "UILabel.h"

namespace UILabel_SizeToWidth {

// Lets the label take any number of lines, measures its text in its font
// as one line (as wide as it needs, no higher than the label is now) and
// gives the label that size at its current origin.
void sizeToWidth(const std::shared_ptr<UILabel>& label);

}  // namespace UILabel_SizeToWidth
