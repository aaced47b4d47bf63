#pragma once
// The load-more footer right under the list's content that starts loading
// by itself once it is fully in sight; the same look as the normal footer.
#include <memory>

#include "Common/Refresh/ZUVRefreshFooterLook.h"
#include "RefreshAutoFooter.h"

class ZUVRefreshAutoFooter : public ZUVRefreshLookFooter<RefreshAutoFooter> {
public:
    static std::shared_ptr<ZUVRefreshAutoFooter> create() { return createObject<ZUVRefreshAutoFooter>(); }

protected:
    const char* spinnerKey() const override { return "zuvrefreshfooter"; }
    void prepare() override {
        triggerAutomaticallyRefreshPercent = 1.0;  // loads once the footer is wholly in sight
        ZUVRefreshLookFooter<RefreshAutoFooter>::prepare();
    }
};
