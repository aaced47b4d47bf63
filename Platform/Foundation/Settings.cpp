/*
 * Answers settings by key from one JSON object, with overrides laid over it. Creating the shared
 * object calls reload, which picks a file, parses it and swaps it in; without a usable file the
 * object is empty and lookups find only overrides. stringForKey and secret both read through
 * objectForKey, and mutex_ guards the state they share.
 */
#include "Settings.h"
#include "Log.h"


#include <cstdlib>

#include "BuildPaths.h"
#include "JsonParsing.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {
std::string chooseSettingsFile() {
    if (const char* env = std::getenv("QUAVEL_SETTINGS"); env && *env) {
        if (NSFileManager::fileExistsAtPath(env)) return env;
        Log::warning("QUAVEL_SETTINGS names {}, which does not exist", env);
    }
    std::string sandboxFile = Sandbox::libraryPath() + "/settings.json";
    if (NSFileManager::fileExistsAtPath(sandboxFile)) return sandboxFile;
    std::string development = Settings::developmentFilePath();
    if (NSFileManager::fileExistsAtPath(development)) return development;
    return {};
}
}  // namespace

std::shared_ptr<Settings> Settings::sharedSettings() {
    return SingletonRegistry::shared<Settings>();
}

std::string Settings::developmentFilePath() {
    return BuildPaths::sourceDir() + "/config/development.json";
}

bool Settings::init() {
    if (!NSObject::init()) return false;
    reload();
    return true;
}

void Settings::reload() {
    std::string path = chooseSettingsFile();
    Json file = Json::object();
    if (path.empty()) {
        Log::error("no settings file found");
    } else {
        auto text = NSFileManager::stringContentsAtPath(path);
        // An unreadable file becomes a null Json here, so it ends in the same error as text that
        // is no object.
        Json parsed = text ? JsonParsing::parse(*text) : Json();
        if (parsed.is_object()) file = std::move(parsed);
        else Log::error("settings file {} is not a JSON object; using no settings", path);
    }
    // Taken only after reading and parsing, so readers never wait for the file and see path and
    // values change together. Overrides and the keys already reported stay as they were.
    std::lock_guard lock(mutex_);
    sourcePath_ = path;
    file_ = std::move(file);
}

std::string Settings::sourcePath() const {
    std::lock_guard lock(mutex_);
    return sourcePath_;
}

Json Settings::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    auto it = file_.find(key);
    return it == file_.end() ? Json() : *it;
}

std::string Settings::stringForKey(const std::string& key) const {
    Json found = objectForKey(key);
    return found.is_string() ? found.get<std::string>() : std::string();
}

std::string Settings::secret(const std::string& key) {
    std::string found = stringForKey(key);
    if (!found.empty()) return found;
    // Locked only now because stringForKey takes mutex_ itself, and a std::mutex cannot be locked
    // twice by one thread.
    std::lock_guard lock(mutex_);
    if (reportedMissing_.insert(key).second)
        Log::error("setting \"{}\" is missing from {}; what needs it is switched off", key,
                      sourcePath_.empty() ? "the settings" : sourcePath_);
    return {};
}

void Settings::setOverride(const std::string& key, const Json& value) {
    std::lock_guard lock(mutex_);
    if (value.is_null()) overrides_.erase(key);
    else overrides_[key] = value;
}
