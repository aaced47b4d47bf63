#include "NSUserDefaults.h"
#include "Log.h"


#include "Base64.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {
const char* const kValue = "value";
const char* const kData = "data";
const char* const kDate = "date";

bool isWellFormedEntry(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) return false;
    if (entry.contains(kValue)) return true;
    if (entry.contains(kData)) return entry[kData].is_string();
    if (entry.contains(kDate)) return entry[kDate].is_number();
    return false;
}
}  // namespace

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    return SingletonRegistry::shared<NSUserDefaults>();
}

std::string NSUserDefaults::filePath() {
    return Sandbox::preferencesPath() + "/UserDefaults.json";
}

bool NSUserDefaults::init() {
    if (!NSObject::init()) return false;
    auto text = NSFileManager::stringContentsAtPath(filePath());
    if (!text) return true;
    Json file = JsonParsing::parse(*text);
    if (!file.is_object()) {
        Log::warning("user defaults file {} is unreadable; starting empty", filePath());
        return true;
    }
    for (auto& [key, entry] : file.items())
        if (isWellFormedEntry(entry)) entries_[key] = entry;
    fileCurrent_ = entries_.size() == file.size();
    return true;
}

Json NSUserDefaults::entry(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it == entries_.end() ? Json() : *it;
}

Json NSUserDefaults::storedValue(const std::string& key) const {
    return JsonValue::member(entry(key), kValue);
}

Json NSUserDefaults::objectForKey(const std::string& key) const {
    Json stored = entry(key);
    return stored.is_object() ? stored.begin().value() : Json();
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    Json value = storedValue(key);
    if (!value.is_string() && !value.is_number() && !value.is_boolean()) return std::nullopt;
    return JsonValue::stringValue(value);
}

int64_t NSUserDefaults::integerForKey(const std::string& key) const {
    return JsonValue::integerValue(storedValue(key));
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
    return JsonValue::doubleValue(storedValue(key));
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    return JsonValue::boolValue(storedValue(key));
}

std::optional<std::vector<uint8_t>> NSUserDefaults::dataForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kData)) return std::nullopt;
    return Base64::decode(stored[kData].get<std::string>());
}

std::optional<double> NSUserDefaults::dateForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kDate)) return std::nullopt;
    return stored[kDate].get<double>();
}

std::optional<Json> NSUserDefaults::arrayForKey(const std::string& key) const {
    Json value = storedValue(key);
    if (!value.is_array()) return std::nullopt;
    return value;
}

std::optional<Json> NSUserDefaults::dictionaryForKey(const std::string& key) const {
    Json value = storedValue(key);
    if (!value.is_object()) return std::nullopt;
    return value;
}

void NSUserDefaults::setObject(const Json& value, const std::string& key) {
    store(key, value.is_null() ? Json() : Json{{kValue, value}});
}

void NSUserDefaults::setInteger(int64_t value, const std::string& key) { setObject(value, key); }
void NSUserDefaults::setDouble(double value, const std::string& key) { setObject(value, key); }
void NSUserDefaults::setBool(bool value, const std::string& key) { setObject(value, key); }

void NSUserDefaults::setData(const std::vector<uint8_t>& value, const std::string& key) {
    store(key, Json{{kData, Base64::encode(value).value_or("")}});
}

void NSUserDefaults::setDate(double secondsSince1970, const std::string& key) {
    store(key, Json{{kDate, secondsSince1970}});
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    store(key, Json());
}

bool NSUserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Every change is written through: a current file already holds all
    // there is, and writing it again would only wait for the disk.
    return fileCurrent_ || writeLocked();
}

void NSUserDefaults::store(const std::string& key, Json entry) {
    std::lock_guard lock(mutex_);
    auto stored = entries_.find(key);
    bool unchanged =
        entry.is_null() ? stored == entries_.end() : stored != entries_.end() && text(*stored) == text(entry);
    // Writing the file again would write what it holds: a launch sets many
    // values to what they were, and each write waits for the disk.
    if (unchanged && fileCurrent_) return;
    if (entry.is_null()) entries_.erase(key);
    else entries_[key] = std::move(entry);
    if (!writeLocked()) Log::error("could not write the user defaults to {}", filePath());
}

std::string NSUserDefaults::text(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool NSUserDefaults::writeLocked() const {
    fileCurrent_ = NSFileManager::writeAtomically(filePath(), text(entries_));
    return fileCurrent_;
}
