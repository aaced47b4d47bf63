#pragma once
// Where pages keep cookies, local storage and their HTTP cache: the default
// store lives in the app's sandbox (Library/WebKit and Library/Caches/WebKit),
// a non-persistent one only in memory while the app runs.
#include <memory>
#include <string>

#include "NSObject.h"

class WKWebsiteDataStore : public NSObject {
public:
    static std::shared_ptr<WKWebsiteDataStore> defaultDataStore();
    static std::shared_ptr<WKWebsiteDataStore> nonPersistentDataStore();
    static std::shared_ptr<WKWebsiteDataStore> create() { return createObject<WKWebsiteDataStore>(); }

    bool isPersistent() const { return persistent_; }

    // The sandbox folders of a persistent store (created on first use).
    static std::string dataFolder();
    static std::string cacheFolder();

private:
    bool persistent_ = false;
};
