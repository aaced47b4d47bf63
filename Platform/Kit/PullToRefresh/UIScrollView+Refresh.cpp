/*
 * Keeps a header and a footer per scroll view as attached values under two fixed keys. Both
 * setters run through setSlotView, which swaps the stored view and the subview together so the two
 * stay in step.
 */
#include "UIScrollView+Refresh.h"

#include <string>

namespace {

constexpr const char* kHeaderSlot = "UIScrollView_Refresh.header";
constexpr const char* kFooterSlot = "UIScrollView_Refresh.footer";

template <class T>
std::shared_ptr<T> slotView(const UIScrollView& scrollView, const std::string& slot) {
    return scrollView.attachedValue(slot).objectAs<T>();
}

template <class T>
void setSlotView(UIScrollView& scrollView, const std::string& slot, const std::shared_ptr<T>& view) {
    auto old = slotView<T>(scrollView, slot);
    // Setting the view that is already there must not take it off and insert it again.
    if (old == view) return;
    // The local pointer keeps the previous view alive until it has left the scroll view, even
    // after the slot is overwritten.
    if (old) old->removeFromSuperview();
    scrollView.setAttachedValue(slot, view ? Value(view) : Value());
    if (view) scrollView.insertSubviewAtIndex(view, 0);
}

}  // namespace

namespace UIScrollView_Refresh {

std::shared_ptr<RefreshHeader> header(const UIScrollView& scrollView) {
    return slotView<RefreshHeader>(scrollView, kHeaderSlot);
}

void setHeader(UIScrollView& scrollView, const std::shared_ptr<RefreshHeader>& header) {
    setSlotView(scrollView, kHeaderSlot, header);
}

std::shared_ptr<RefreshFooter> footer(const UIScrollView& scrollView) {
    return slotView<RefreshFooter>(scrollView, kFooterSlot);
}

void setFooter(UIScrollView& scrollView, const std::shared_ptr<RefreshFooter>& footer) {
    setSlotView(scrollView, kFooterSlot, footer);
}

}  // namespace UIScrollView_Refresh
