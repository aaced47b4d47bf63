#pragma once
// The first button under a view (the view included, depth first) whose
// current title is `title`; null when there is none. Tests tap alert and
// panel buttons by their text with it.
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIView.h"

inline std::shared_ptr<UIButton> buttonTitled(const UIViewPtr& root, const std::string& title) {
    if (!root) return nullptr;
    if (auto button = std::dynamic_pointer_cast<UIButton>(root); button && button->currentTitle() == title) return button;
    for (const auto& subview : root->subviews())
        if (auto found = buttonTitled(subview, title)) return found;
    return nullptr;
}
