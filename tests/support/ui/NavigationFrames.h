#pragma once
// What a navigation controller's screens look like frame by frame, as the
// screen would show them: every layer as its running animations place it.
#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"
#include "UINavigationController.h"
#include "UIView.h"
#include "UIWindow.h"

// Where a view is shown now, in its window's coordinates.
CGRect shownInWindow(const UIViewPtr& view);
std::string describeRect(CGRect rect);

// Steps the run loop's clock a frame (1/60 s) at a time for `seconds` and
// checks every frame: each screen of the stack in the window and each of
// `inner` lie within the window's height (sideways they slide with the
// screens), and nothing is uncovered between the bar (while shown) and the
// screens below it.
void checkNavigationFrames(const std::shared_ptr<UIWindow>& window,
                           const std::shared_ptr<UINavigationController>& navigation,
                           const std::vector<UIViewPtr>& inner, double seconds);
