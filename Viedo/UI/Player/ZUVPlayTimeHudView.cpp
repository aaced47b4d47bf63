#include "UI/Player/ZUVPlayTimeHudView.h"

std::shared_ptr<ZUVPlayTimeHudView> ZUVPlayTimeHudView::create(CGRect frame) {
    return createObject<ZUVPlayTimeHudView>([&](ZUVPlayTimeHudView& view) { return view.initWithFrame(frame); });
}

void ZUVPlayTimeHudView::configShowIsForward(bool forward, const std::string& current, const std::string& all,
                                             bool startBegin) {
    (void)startBegin;
    lastForward = forward;
    lastCurrent = current;
    lastAll = all;
}
