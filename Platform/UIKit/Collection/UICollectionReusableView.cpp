/*
 * Builds the view through createObject, with initWithFrame as its initialisation step.
 */
#include "UICollectionReusableView.h"

std::shared_ptr<UICollectionReusableView> UICollectionReusableView::create(CGRect frame) {
    return createObject<UICollectionReusableView>([&](UICollectionReusableView& view) { return view.initWithFrame(frame); });
}
