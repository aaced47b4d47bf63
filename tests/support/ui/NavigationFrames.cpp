/*
 * Measures views from the presentation layers, which hold the values of running animations, rather
 * than from their model frames. checkNavigationFrames lays out the window, measures the bar, the
 * screens and the inner views, then advances the clock by one frame and repeats.
 */
#include "NavigationFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "CALayer.h"
#include "NSRunLoop.h"

namespace {

// Shown frames are sums of animated values: allow for rounding.
constexpr double kNavigationFramesTolerance = 1e-9;
constexpr double kNavigationFrameDuration = 1.0 / 60;

}  // namespace

CGRect shownInWindow(const UIViewPtr& view) {
    CGRect rect = view->layer()->presentationLayer()->bounds();
    // Each step maps the rectangle into the parent layer; the loop ends at the layer without a
    // parent, whose own transform is not applied.
    for (CALayerPtr layer = view->layer(); layer->superlayer(); layer = layer->superlayer()) {
        rect = CGRectApplyAffineTransform(rect, layer->presentationLayer()->transformToSuperlayer());
    }
    return rect;
}

std::string describeRect(CGRect rect) {
    std::ostringstream text;
    text << "(" << rect.origin.x << "," << rect.origin.y << " " << rect.size.width << "x" << rect.size.height << ")";
    return text.str();
}

void checkNavigationFrames(const std::shared_ptr<UIWindow>& window,
                           const std::shared_ptr<UINavigationController>& navigation,
                           const std::vector<UIViewPtr>& inner, double seconds) {
    const CGRect bounds = window->bounds();
    const double top = bounds.origin.y - kNavigationFramesTolerance;
    const double bottom = CGRectGetMaxY(bounds) + kNavigationFramesTolerance;
    auto expectWithinHeight = [&](const UIViewPtr& view, const std::string& when) {
        CGRect shown = shownInWindow(view);
        EXPECT_GE(shown.origin.y, top) << view->className() << " " << describeRect(shown) << " " << when;
        EXPECT_LE(CGRectGetMaxY(shown), bottom) << view->className() << " " << describeRect(shown) << " " << when;
        return shown;
    };
    // The check comes before the clock moves, so the starting frame is covered even when `seconds`
    // is 0.
    for (double t = 0; t <= seconds; t += kNavigationFrameDuration) {
        window->layoutIfNeeded();
        CGRect bar = shownInWindow(navigation->navigationBar());
        // A bar slid out above the window counts as hidden: at y -44 with height 44 its bottom is
        // 0, not below the top.
        bool barShown = !navigation->navigationBar()->isHidden() && CGRectGetMaxY(bar) > bounds.origin.y;
        double coveredTo = barShown ? CGRectGetMaxY(bar) : bounds.origin.y;
        std::string when = "at " + std::to_string(t) + " s, bar " + describeRect(bar) + (barShown ? "" : " hidden");
        // Starting from the bottom edge makes a frame with no screen in the window count as
        // uncovered.
        double screensFrom = CGRectGetMaxY(bounds);
        for (const auto& screen : navigation->viewControllers()) {
            // isViewLoaded is asked first because view() would load the view.
            if (!screen->isViewLoaded() || screen->view()->window() != window) continue;
            screensFrom = std::min(screensFrom, expectWithinHeight(screen->view(), when).origin.y);
        }
        // With the bar's bottom at 64, a highest screen starting at 64 or at 0 passes, and one at
        // 70 fails.
        EXPECT_LE(screensFrom, coveredTo + kNavigationFramesTolerance) << "an uncovered band above the screens " << when;
        for (const auto& view : inner) expectWithinHeight(view, when);
        NSRunLoop::mainRunLoop().advance(kNavigationFrameDuration);
    }
}
