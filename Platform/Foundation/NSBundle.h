#pragma once
// The application bundle: the repository's Resources folder and the Info
// values. Resources are found beside the executable ("Resources/" next to
// it) or, when running from the build tree, in the source tree. Files the
// build makes in place of ones that come with deployment (the guide
// videos) sit in the build folder's "Resources" and are looked up after
// the resource folder.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"
#include "NSURL.h"

class NSBundle : public NSObject {
public:
    static std::shared_ptr<NSBundle> mainBundle();
    static std::shared_ptr<NSBundle> create() { return createObject<NSBundle>(); }
    bool init() override;

    std::string resourcePath() const;
    // Tests point the bundle at a folder of their own: the whole bundle,
    // without the build's resources.
    void setResourcePath(const std::string& path);
    // The build's own resources; empty for none.
    std::string builtResourcePath() const;
    void setBuiltResourcePath(const std::string& path);

    // The file "name.type" (or "name" when the type is empty) at the top of
    // the resources, else the first one found in their subfolders in sorted
    // order, else the same in the build's resources; empty when there is
    // none.
    std::string pathForResource(const std::string& name, const std::string& type) const;

    // CFBundleShortVersionString, CFBundleVersion, CFBundleIdentifier,
    // CFBundleDisplayName, CFBundleName; null for other keys.
    Json objectForInfoDictionaryKey(const std::string& key) const;
    Json infoDictionary() const;
    // Tests set their own values (an app version, say).
    void setInfoValue(const std::string& key, const Json& value);

    std::string shortVersionString() const;
    std::string bundleIdentifier() const;
    // Where the store keeps the application's receipt of its purchases:
    // Library/StoreKit/receipt in the sandbox (the file may not exist).
    NSURL appStoreReceiptURL() const;

private:
    using SubfolderIndex = std::map<std::string, std::string>;
    // File name -> path below `folder`, the first in sorted order.
    static const SubfolderIndex& subfolderIndex(const std::string& folder, std::optional<SubfolderIndex>& index);
    static std::string findInFolder(const std::string& folder, const std::string& fileName,
                                    std::optional<SubfolderIndex>& index);

    mutable std::mutex mutex_;
    std::string resourcePath_;
    std::string builtResourcePath_;
    Json info_ = Json::object();
    mutable std::optional<SubfolderIndex> subfolderIndex_;
    mutable std::optional<SubfolderIndex> builtSubfolderIndex_;
};
