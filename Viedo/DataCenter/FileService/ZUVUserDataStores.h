#pragma once
// The named key-value stores that keep the user's own data, such as the
// draft list and the list of downloaded songs. They live in
// Library/KeyValueStores/<name>, out of reach of the settings' cache
// clearing, which empties Library/Caches: versions before kept them there,
// among the named caches, so the start moves what it finds of them out.
#include <memory>
#include <string>

class KeyValueCache;

class ZUVUserDataStores {
public:
    // The process's one store of that name; null for a name that cannot be
    // a folder name.
    static std::shared_ptr<KeyValueCache> storeWithName(const std::string& name);
    // Library/KeyValueStores/<name>.
    static std::string folderForName(const std::string& name);
    // Moves into the store what an earlier version kept of it in
    // Library/Caches: every entry the store does not hold yet (what the
    // store holds is newer), then the old folder goes, so a second start
    // finds nothing to move. Runs at start, before the store is read.
    static void moveOutOfCaches(const std::string& name);
};
