#pragma once
// The load-more footer that shows only when the list is pulled up past its
// end: a spinner with "加载中..." while loading, an icon with "亲, 到底了哦!"
// when there is nothing more.
#include <memory>

#include "Common/Refresh/ZUVRefreshFooterLook.h"
#include "RefreshBackFooter.h"

class ZUVRefreshNormalFooter : public ZUVRefreshLookFooter<RefreshBackFooter> {
public:
    static std::shared_ptr<ZUVRefreshNormalFooter> create() { return createObject<ZUVRefreshNormalFooter>(); }

protected:
    const char* spinnerKey() const override { return "zuvrefreshheader"; }
};
