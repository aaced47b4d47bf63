/*
 * Maps a store's name to its folder under Library/KeyValueStores, opens it through KeyValueCache,
 * and carries over entries from the folder KeyValueCache itself uses for that name. The name goes
 * into the path unchanged, so opening and moving both turn down names that DiskCache does not
 * accept as a folder name.
 */
#include "DataCenter/FileService/ZUVUserDataStores.h"

#include "DiskCache.h"
#include "KeyValueCache.h"
#include "Log.h"
#include "NSFileManager.h"
#include "Sandbox.h"

std::shared_ptr<KeyValueCache> ZUVUserDataStores::storeWithName(const std::string& name) {
    if (!DiskCache::isFolderName(name)) return nullptr;
    return KeyValueCache::cacheWithPath(folderForName(name));
}

std::string ZUVUserDataStores::folderForName(const std::string& name) {
    return Sandbox::libraryPath() + "/KeyValueStores/" + name;
}

void ZUVUserDataStores::moveOutOfCaches(const std::string& name) {
    if (!DiskCache::isFolderName(name)) return;
    const std::string old = KeyValueCache::folderForName(name);
    bool isDirectory = false;
    if (!NSFileManager::fileExistsAtPath(old, &isDirectory) || !isDirectory) return;
    const std::string folder = folderForName(name);
    if (!NSFileManager::createDirectoryAtPath(folder, true)) {
        Log::error("the store \"{}\" cannot be made; its entries stay among the caches", name);
        return;
    }
    // One file per key, so an entry moves in one step and none is half there.
    for (const std::string& entry : NSFileManager::contentsOfDirectoryAtPath(old)) {
        // A skipped entry stays behind and is deleted with the old folder at the end.
        if (NSFileManager::fileExistsAtPath(folder + "/" + entry)) continue;
        if (!NSFileManager::moveItemAtPath(old + "/" + entry, folder + "/" + entry)) {
            Log::error("an entry of the store \"{}\" cannot be moved out of the caches", name);
            // Leaving before the removal below keeps what was not moved; entries already moved are
            // no longer listed next time.
            return;  // kept where it was, for the next start
        }
    }
    NSFileManager::removeItemAtPath(old);
    Log::info("the store \"{}\" moved out of the caches", name);
}
