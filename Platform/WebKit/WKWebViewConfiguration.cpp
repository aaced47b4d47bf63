/*
 * Gives each new configuration its own preferences, process pool and message controller, but the
 * shared default data store.
 */
#include "WKWebViewConfiguration.h"

bool WKWebViewConfiguration::init() {
    if (!NSObject::init()) return false;
    preferences = WKPreferences::create();
    processPool = WKProcessPool::create();
    userContentController = WKUserContentController::create();
    websiteDataStore = WKWebsiteDataStore::defaultDataStore();
    return true;
}
