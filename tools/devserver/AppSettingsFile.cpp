/*
 * Rewrites settings so that addresses under the old web-site base point to the new one, and writes
 * the result to disk.
 */
#include "AppSettingsFile.h"

#include "NSFileManager.h"
#include "Settings.h"

Json AppSettingsFile::pointedAt(const Json& settings, const std::string& webSiteBase) {
    Json pointed = settings.is_object() ? settings : Json::object();
    auto oldBase = pointed.find(SettingsKey::webSiteBase);
    std::string previous = oldBase != pointed.end() && oldBase->is_string() ? oldBase->get<std::string>() : "";
    // An empty old base is a prefix of every text, so any value starting with "/" would be moved.
    if (!previous.empty()) {
        for (auto& value : pointed) {
            if (!value.is_string()) continue;
            std::string text = value.get<std::string>();
            // The base must end the text or be followed by "/": a base ending in ":80" leaves an
            // address with ":8080" alone.
            bool onOldBase = text.rfind(previous, 0) == 0 &&
                             (text.size() == previous.size() || text[previous.size()] == '/');
            if (onOldBase) value = webSiteBase + text.substr(previous.size());
        }
    }
    // The server's own secret stays with the server.
    pointed.erase(SettingsKey::developmentStorageKey);
    pointed[SettingsKey::webSiteBase] = webSiteBase;
    pointed[SettingsKey::apiBaseProduction] = webSiteBase + "/qvapi";
    pointed[SettingsKey::apiBaseTest] = webSiteBase + "/qvapi";
    return pointed;
}

bool AppSettingsFile::write(const std::string& path, const Json& settings) {
    return NSFileManager::writeAtomically(path, settings.dump(2) + "\n", 0600);
}
