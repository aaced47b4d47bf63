#pragma once
// The header slot and the footer slot every scroll view has for its
// pull-to-refresh views. The slot owns its view. Putting a different view
// in a slot takes the previous one off the scroll view and inserts the new
// one as the scroll view's backmost subview; null empties the slot.
#include <memory>

#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "UIScrollView.h"

namespace UIScrollView_Refresh {

std::shared_ptr<RefreshHeader> header(const UIScrollView& scrollView);
void setHeader(UIScrollView& scrollView, const std::shared_ptr<RefreshHeader>& header);
std::shared_ptr<RefreshFooter> footer(const UIScrollView& scrollView);
void setFooter(UIScrollView& scrollView, const std::shared_ptr<RefreshFooter>& footer);

}  // namespace UIScrollView_Refresh
