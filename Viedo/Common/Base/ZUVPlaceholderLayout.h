#pragma once
// The stack that the empty-list and failed-list placeholders share: an
// 85-point picture centred near the top, a grey line of text under it and,
// for the views that offer one, a red rounded button under the text.
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

namespace ZUVPlaceholderLayout {

// The picture's top is `designTop` scaled to the screen height, never less
// than 40 points.
std::shared_ptr<UIImageView> addPicture(const UIViewPtr& host, const std::string& imageName, double designTop);
// Spans the host's width, 10 points under the picture.
std::shared_ptr<UILabel> addText(const UIViewPtr& host, const UIViewPtr& picture);
// "点击重试", 140 x 40, 20 points under the text; a tap sends `action` to
// the host.
std::shared_ptr<UIButton> addButton(const UIViewPtr& host, const UIViewPtr& text, const std::string& action);

}  // namespace ZUVPlaceholderLayout
