#pragma once
// The application bundle: the repository's Resources folder and the Info
// values. Resources are found beside the executable ("Resources/" next to
// it) or, when running from the build tree, in the source tree.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"

class NSBundle : public NSObject {
public:
    static std::shared_ptr<NSBundle> mainBundle();
    static std::shared_ptr<NSBundle> create() { return createObject<NSBundle>(); }
    bool init() override;

    std::string resourcePath() const;
    // Tests point the bundle at a folder of their own.
    void setResourcePath(const std::string& path);

    // The file "name.type" (or "name" when the type is empty) at the top of
    // the resources, else the first one found in their subfolders in sorted
    // order; empty when there is none.
    std::string pathForResource(const std::string& name, const std::string& type) const;

    // CFBundleShortVersionString, CFBundleVersion, CFBundleIdentifier,
    // CFBundleDisplayName, CFBundleName; null for other keys.
    Json objectForInfoDictionaryKey(const std::string& key) const;
    Json infoDictionary() const;
    // Tests set their own values (an app version, say).
    void setInfoValue(const std::string& key, const Json& value);

    std::string shortVersionString() const;
    std::string bundleIdentifier() const;

private:
    // File name -> path below the resources, the first in sorted order.
    const std::map<std::string, std::string>& subfolderIndexLocked() const;

    mutable std::mutex mutex_;
    std::string resourcePath_;
    Json info_ = Json::object();
    mutable std::optional<std::map<std::string, std::string>> subfolderIndex_;
};
