#pragma once
// A page's name in the middle of its view: what a page shows while its
// content is still to come.
#include <memory>
#include <string>

#include "UILabel.h"
#include "UIView.h"

namespace UILabel_PageTitle {

// Adds the label to `view`, centred in it, and returns it.
std::shared_ptr<UILabel> addCentredTitle(const std::shared_ptr<UIView>& view, const std::string& title);

}  // namespace UILabel_PageTitle
