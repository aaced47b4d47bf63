/*
 * Swaps the page controller a pager cell shows: the old page leaves, the new one joins the parent
 * and its view is pinned to the cell's edges. The cell holds the page weakly, so something else
 * must keep it alive.
 */
#include "UI/Home/Sort/ZUVSortCollectionCell.h"

#include "ConstraintMaker.h"

std::shared_ptr<ZUVSortCollectionCell> ZUVSortCollectionCell::create(CGRect frame) {
    return createObject<ZUVSortCollectionCell>([&](ZUVSortCollectionCell& cell) { return cell.initWithFrame(frame); });
}

void ZUVSortCollectionCell::showPageController(const std::shared_ptr<UIViewController>& page,
                                               const std::shared_ptr<UIViewController>& parent) {
    auto previous = controller();
    // The same page shown again keeps its parent; only its view is taken out and put back.
    if (previous && previous != page) previous->removeFromParentViewController();
    for (const auto& subview : contentView()->subviews()) subview->removeFromSuperview();
    controller_.reset();
    if (!page) return;
    // Adoption is announced only when the parent really changes.
    const bool adopted = parent && page->parentViewController() != parent;
    if (adopted) parent->addChildViewController(page);
    auto content = contentView();
    content->addSubview(page->view());
    page->view()->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(content); });
    if (adopted) page->didMoveToParentViewController(parent);
    controller_ = page;
}
