/*
 * Gives a load-more footer its height once the base is prepared.
 */
#include "RefreshFooter.h"

void RefreshFooter::prepare() {
    RefreshComponent::prepare();
    CGRect frame = this->frame();
    frame.size.height = kDefaultHeight;
    setFrame(frame);
}
