#pragma once
// The first view of class T under a view (the view included, depth first);
// null when there is none.
#include <memory>

#include "UIView.h"

template <typename T>
std::shared_ptr<T> findView(const UIViewPtr& root) {
    if (!root) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
    for (const auto& subview : root->subviews())
        if (auto found = findView<T>(subview)) return found;
    return nullptr;
}
