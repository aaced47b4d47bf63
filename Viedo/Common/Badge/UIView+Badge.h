#pragma once
// One badge per view, kept with the view and made on first use.
#include <memory>

#include "Common/Badge/MBadgeView.h"
#include "UIView.h"

namespace UIView_Badge {

// The view's badge (a new one has a zero frame and is added as a subview);
// every call brings it in front of the view's other subviews.
std::shared_ptr<MBadgeView> badgeView(const UIViewPtr& view);
// Empties the view's badge, which hides it; a view without one gets none.
void clearBadge(const UIViewPtr& view);
// Keeps `badge` as the view's badge without adding it to the view.
void setBadgeView(const UIViewPtr& view, const std::shared_ptr<MBadgeView>& badge);

}  // namespace UIView_Badge
