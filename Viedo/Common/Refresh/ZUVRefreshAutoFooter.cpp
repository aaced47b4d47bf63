#include "Common/Refresh/ZUVRefreshAutoFooter.h"

void ZUVRefreshAutoFooter::prepare() {
    RefreshAutoFooter::prepare();
    triggerAutomaticallyRefreshPercent = 1.0;
    look_ = std::make_unique<ZUVRefreshFooterLook>("zuvrefreshfooter");
    look_->addTo(*this);
}

void ZUVRefreshAutoFooter::placeSubviews() {
    RefreshAutoFooter::placeSubviews();
    look_->layout(bounds().size);
}

void ZUVRefreshAutoFooter::setState(RefreshState state) {
    RefreshAutoFooter::setState(state);
    look_->showState(state);
}
