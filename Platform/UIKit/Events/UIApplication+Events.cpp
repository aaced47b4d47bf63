/*
 * Routes an event to the windows its touches belong to, and turns a status bar tap into a scroll
 * to the top. sendEvent tells the menu controller about new touches before any window hears of
 * them, then hands the whole event once to each window concerned. sendStatusBarTap searches the
 * key window's view tree for candidates.
 */
#include <algorithm>

#include "UIApplication.h"
#include "UIMenuController.h"
#include "UIScrollView.h"
#include "UIWindow.h"

void UIApplication::sendEvent(const std::shared_ptr<UIEvent>& event) {
    if (!event) return;
    for (const auto& touch : event->allTouches) {
        if (touch->phase == UITouchPhaseBegan) UIMenuController::touchDidBegin(touch);
    }
    // Gathered in full before the first dispatch, so handlers run after the walk over allTouches
    // is over.
    std::vector<std::shared_ptr<UIWindow>> windows;
    for (const auto& touch : event->allTouches) {
        auto window = touch->window();
        if (window && std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
    }
    for (const auto& window : windows) window->sendEvent(event);
}

namespace {

void collectScrollsToTop(const UIViewPtr& view, const CGRect& screen, std::vector<std::shared_ptr<UIScrollView>>& found) {
    // A hidden or almost transparent view takes its whole subtree out of the search.
    if (view->isHidden() || view->alpha() < 0.01) return;
    if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view); scrollView && scrollView->scrollsToTop) {
        CGRect onScreen = scrollView->convertRectToView(scrollView->bounds(), nullptr);
        if (CGRectIntersectsRect(onScreen, screen)) found.push_back(scrollView);
    }
    for (const auto& subview : view->subviews()) collectScrollsToTop(subview, screen, found);
}

}  // namespace

void UIApplication::sendStatusBarTap() {
    auto window = keyWindow();
    if (!window) return;
    std::vector<std::shared_ptr<UIScrollView>> found;
    collectScrollsToTop(window, window->bounds(), found);
    // Several candidates: the phone cannot tell which one is meant.
    if (found.size() == 1) found.front()->scrollToTopForStatusBarTap();
}
