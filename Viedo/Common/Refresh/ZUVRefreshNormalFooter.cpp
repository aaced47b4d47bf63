/*
 * Draws through a separate look object: prepare creates it, and placeSubviews and setState then
 * use it unchecked, so prepare has to run first.
 */
#include "Common/Refresh/ZUVRefreshNormalFooter.h"

void ZUVRefreshNormalFooter::prepare() {
    RefreshBackFooter::prepare();
    look_ = std::make_unique<ZUVRefreshFooterLook>("zuvrefreshheader");
    look_->addTo(*this);
}

void ZUVRefreshNormalFooter::placeSubviews() {
    RefreshBackFooter::placeSubviews();
    look_->layout(bounds().size);
}

void ZUVRefreshNormalFooter::setState(RefreshState state) {
    RefreshBackFooter::setState(state);
    look_->showState(state);
}
