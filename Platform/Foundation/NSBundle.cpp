/*
 * Finds resource files by name and holds the Info values. A lookup tries the resource folder first
 * and the build's folder second, and within a folder the top level before the subfolders. The
 * subfolders are searched through an index of file names, made when first needed and dropped when
 * its folder is changed. One mutex guards the paths, the indexes and the Info values; the private
 * lookup helpers take no lock and count on their caller holding it.
 */
#include "NSBundle.h"

#include <filesystem>

#include "BuildPaths.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace fs = std::filesystem;

namespace {
// The folder beside the executable is used only if it exists. The source tree's path is the last
// resort and is returned without checking that it is there.
std::string findResourcePath() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path beside = executable.parent_path() / "Resources";
        if (fs::is_directory(beside, error)) return beside.string();
    }
    return (fs::path(BuildPaths::sourceDir()) / "Resources").string();
}
}  // namespace

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
    return SingletonRegistry::shared<NSBundle>();
}

bool NSBundle::init() {
    if (!NSObject::init()) return false;
    resourcePath_ = findResourcePath();
    builtResourcePath_ = BuildPaths::binaryDir() + "/Resources";
    info_ = {
        {"CFBundleShortVersionString", QUAVEL_VERSION},
        {"CFBundleVersion", QUAVEL_VERSION},
        {"CFBundleIdentifier", "com.quavel.app"},
        {"CFBundleDisplayName", "Quavel"},
        {"CFBundleName", "Quavel"},
    };
    return true;
}

std::string NSBundle::resourcePath() const {
    std::lock_guard lock(mutex_);
    return resourcePath_;
}

// Clearing the built path leaves pathForResource with the new folder alone, so a caller that wants
// both must call setBuiltResourcePath after this, not before. Both indexes hold paths below the
// old folders and have to go under the same lock.
void NSBundle::setResourcePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    resourcePath_ = path;
    builtResourcePath_.clear();
    subfolderIndex_.reset();
    builtSubfolderIndex_.reset();
}

std::string NSBundle::builtResourcePath() const {
    std::lock_guard lock(mutex_);
    return builtResourcePath_;
}

void NSBundle::setBuiltResourcePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    builtResourcePath_ = path;
    builtSubfolderIndex_.reset();
}

std::string NSBundle::pathForResource(const std::string& name, const std::string& type) const {
    if (name.empty()) return {};
    // The type may come with or without its dot: "png" and ".png" both turn "icon" into
    // "icon.png".
    std::string extension = !type.empty() && type.front() == '.' ? type.substr(1) : type;
    std::string fileName = extension.empty() ? name : name + "." + extension;

    std::lock_guard lock(mutex_);
    std::string found = findInFolder(resourcePath_, fileName, subfolderIndex_);
    if (found.empty() && !builtResourcePath_.empty())
        found = findInFolder(builtResourcePath_, fileName, builtSubfolderIndex_);
    return found;
}

std::string NSBundle::findInFolder(const std::string& folder, const std::string& fileName,
                                   std::optional<SubfolderIndex>& index) {
    std::string direct = folder + "/" + fileName;
    bool isDirectory = false;
    if (NSFileManager::fileExistsAtPath(direct, &isDirectory) && !isDirectory) return direct;
    // The index is keyed by bare file names, so a name with a folder in it, such as "a/b.png",
    // could never match there.
    if (fileName.find('/') != std::string::npos) return {};
    const auto& names = subfolderIndex(folder, index);
    auto it = names.find(fileName);
    return it == names.end() ? std::string() : folder + "/" + it->second;
}

const NSBundle::SubfolderIndex& NSBundle::subfolderIndex(const std::string& folder,
                                                         std::optional<SubfolderIndex>& index) {
    // Built once and then reused: a file added to a subfolder later is not seen until the path is
    // set again, while the top level is checked at each lookup.
    if (!index) {
        index.emplace();
        for (const auto& relative : NSFileManager::subpathsAtPath(folder)) {
            bool isDirectory = false;
            NSFileManager::fileExistsAtPath(folder + "/" + relative, &isDirectory);
            // emplace keeps the first entry for a name: if a/x.png is listed before b/x.png,
            // "x.png" leads to a/x.png.
            if (!isDirectory) index->emplace(fs::path(relative).filename().string(), relative);
        }
    }
    return *index;
}

Json NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = info_.find(key);
    return it == info_.end() ? Json() : *it;
}

Json NSBundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void NSBundle::setInfoValue(const std::string& key, const Json& value) {
    std::lock_guard lock(mutex_);
    // Null removes the key, so it then reads as null, like a key that was never set.
    if (value.is_null()) info_.erase(key);
    else info_[key] = value;
}

std::string NSBundle::shortVersionString() const {
    // No lock is taken here, because objectForInfoDictionaryKey locks the same non-recursive
    // mutex.
    Json value = objectForInfoDictionaryKey("CFBundleShortVersionString");
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string NSBundle::bundleIdentifier() const {
    Json value = objectForInfoDictionaryKey("CFBundleIdentifier");
    return value.is_string() ? value.get<std::string>() : std::string();
}

NSURL NSBundle::appStoreReceiptURL() const { return NSURL::fileURLWithPath(Sandbox::libraryPath() + "/StoreKit/receipt"); }
