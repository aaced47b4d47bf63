/*
 * Makes data stores and provides the sandbox folders for their files. The default store comes from
 * the singleton registry and is the one marked persistent.
 */
#include "WKWebsiteDataStore.h"

#include <filesystem>

#include "Sandbox.h"
#include "SingletonRegistry.h"

std::shared_ptr<WKWebsiteDataStore> WKWebsiteDataStore::defaultDataStore() {
    return SingletonRegistry::shared<WKWebsiteDataStore>([] {
        auto store = create();
        store->persistent_ = true;
        return store;
    });
}

std::shared_ptr<WKWebsiteDataStore> WKWebsiteDataStore::nonPersistentDataStore() {
    return create();
}

std::string WKWebsiteDataStore::dataFolder() {
    std::string folder = Sandbox::libraryPath() + "/WebKit";
    std::error_code ignored;
    // An existing folder is no error, and a failure is ignored: the path is returned even if the
    // folder could not be made.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string WKWebsiteDataStore::cacheFolder() {
    std::string folder = Sandbox::cachesPath() + "/WebKit";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}
