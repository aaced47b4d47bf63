#include "UI/Share/ZUVShareView.h"

#include <atomic>

#include "DataCenter/Model/ZUVViedoInfo.h"

namespace {
std::atomic<int64_t> panelsShown{0};
}

std::shared_ptr<ZUVShareView> ZUVShareView::create(Event event) {
    return createObject<ZUVShareView>([&](ZUVShareView& view) {
        view.event_ = std::move(event);
        return view.init();
    });
}

void ZUVShareView::show() { ++panelsShown; }

void ZUVShareView::shareInfo(const std::shared_ptr<ZUVViedoInfo>& info, ZUVShareType type) {
    (void)info;
    (void)type;
}

int64_t ZUVShareView::shownCount() { return panelsShown; }

void ZUVShareView::choose(ZUVShareType type) {
    if (event_) event_(type);
}
