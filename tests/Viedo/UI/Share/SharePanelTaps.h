#pragma once
// Tests of the screens that open the share panel drive it as a user does:
// the panel on screen, then a finger's tap on one of its items, after which
// the panel slides away and hands the item's code to its screen.
#include <memory>

#include "Finger.h"
#include "NSRunLoop.h"
#include "UI/Share/ZUVShareItemViewCell.h"
#include "UI/Share/ZUVShareView.h"
#include "UIApplication.h"
#include "UIWindow.h"

namespace SharePanelTaps {

// The newest share panel in the key window; none when none is shown.
inline std::shared_ptr<ZUVShareView> shownPanel() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    std::shared_ptr<ZUVShareView> newest;
    if (!window) return newest;
    for (const auto& view : window->subviews())
        if (auto panel = std::dynamic_pointer_cast<ZUVShareView>(view)) newest = panel;
    return newest;
}

// Lets the shown panel slide in, taps the item of `type` and lets the
// panel slide away; false when no panel or no such item is shown.
inline bool tapItem(ZUVShareType type) {
    auto& loop = NSRunLoop::mainRunLoop();
    auto panel = shownPanel();
    if (!panel) return false;
    loop.advance(ZUVShareView::kAnimationDuration);
    auto cell = panel->itemCellForType(type);
    if (!cell) return false;
    Finger().tap(cell);
    loop.advance(ZUVShareView::kAnimationDuration + 0.05);
    return true;
}

}  // namespace SharePanelTaps
