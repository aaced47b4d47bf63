#include "NSUserDefaults.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Base64.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {
const char* const kValue = "value";
const char* const kData = "data";
const char* const kDate = "date";

// Text read the phone's way: leading white space and a sign, then as many
// digits as there are; "12abc" is 12, "abc" is 0, overflow saturates.
int64_t leadingInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

double leadingDouble(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

// True for "YES", "yes", "true", "Y", "T" or a number that is not zero.
bool textBool(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i == text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int64_t clampToInteger(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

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
    Json file = Json::parse(*text, nullptr, false);
    if (!file.is_object()) {
        spdlog::warn("user defaults file {} is unreadable; starting empty", filePath());
        return true;
    }
    for (auto& [key, entry] : file.items())
        if (isWellFormedEntry(entry)) entries_[key] = entry;
    return true;
}

Json NSUserDefaults::entry(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it == entries_.end() ? Json() : *it;
}

Json NSUserDefaults::plainValue(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.is_object()) return nullptr;
    return stored.begin().value();
}

Json NSUserDefaults::objectForKey(const std::string& key) const {
    return plainValue(key);
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kValue)) return std::nullopt;
    const Json& value = stored[kValue];
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

int64_t NSUserDefaults::integerForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kValue)) return 0;
    const Json& value = stored[kValue];
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number()) return clampToInteger(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return leadingInteger(value.get<std::string>());
    return 0;
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kValue)) return 0;
    const Json& value = stored[kValue];
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) return leadingDouble(value.get<std::string>());
    return 0;
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kValue)) return false;
    const Json& value = stored[kValue];
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return textBool(value.get<std::string>());
    return false;
}

std::optional<Bytes> NSUserDefaults::dataForKey(const std::string& key) const {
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
    Json stored = entry(key);
    if (!stored.contains(kValue) || !stored[kValue].is_array()) return std::nullopt;
    return stored[kValue];
}

std::optional<Json> NSUserDefaults::dictionaryForKey(const std::string& key) const {
    Json stored = entry(key);
    if (!stored.contains(kValue) || !stored[kValue].is_object()) return std::nullopt;
    return stored[kValue];
}

void NSUserDefaults::setObject(const Json& value, const std::string& key) {
    store(key, value.is_null() ? Json() : Json{{kValue, value}});
}

void NSUserDefaults::setInteger(int64_t value, const std::string& key) { setObject(value, key); }
void NSUserDefaults::setDouble(double value, const std::string& key) { setObject(value, key); }
void NSUserDefaults::setBool(bool value, const std::string& key) { setObject(value, key); }

void NSUserDefaults::setData(const Bytes& value, const std::string& key) {
    store(key, Json{{kData, Base64::encode(value)}});
}

void NSUserDefaults::setDate(double secondsSince1970, const std::string& key) {
    store(key, Json{{kDate, secondsSince1970}});
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    store(key, Json());
}

bool NSUserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return writeLocked();
}

void NSUserDefaults::store(const std::string& key, Json entry) {
    std::lock_guard lock(mutex_);
    if (entry.is_null()) entries_.erase(key);
    else entries_[key] = std::move(entry);
    if (!writeLocked()) spdlog::error("could not write the user defaults to {}", filePath());
}

bool NSUserDefaults::writeLocked() const {
    return NSFileManager::writeAtomically(filePath(), entries_.dump(-1, ' ', false, Json::error_handler_t::replace));
}
