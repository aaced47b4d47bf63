#pragma once
// How a web view is set up: its preferences, process pool, data store and
// script message handlers. A new configuration has fresh ones of each (the
// default data store, kept in the sandbox). A web view keeps the
// configuration it was made with; changing it afterwards reaches only the
// message handler names.
#include <memory>

#include "NSObject.h"
#include "WKPreferences.h"
#include "WKProcessPool.h"
#include "WKUserContentController.h"
#include "WKWebsiteDataStore.h"

class WKWebViewConfiguration : public NSObject {
public:
    static std::shared_ptr<WKWebViewConfiguration> create() { return createObject<WKWebViewConfiguration>(); }
    bool init() override;

    std::shared_ptr<WKPreferences> preferences;
    std::shared_ptr<WKProcessPool> processPool;
    std::shared_ptr<WKUserContentController> userContentController;
    std::shared_ptr<WKWebsiteDataStore> websiteDataStore;
};
