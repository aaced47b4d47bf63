#include "Keychain.h"
#include "Log.h"


#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "Base64.h"
#include "JsonParsing.h"
#include "NSFileManager.h"
#include "PropertyList.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {
constexpr mode_t kOwnerOnly = 0600;

Json attributesToJson(const KeychainAttributes& a) {
    return {{"service", a.service}, {"account", a.account},         {"generic", a.generic},
            {"label", a.label},     {"description", a.description}, {"accessGroup", a.accessGroup}};
}

KeychainAttributes attributesFromJson(const Json& json) {
    auto text = [&](const char* name) {
        auto it = json.find(name);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return {text("service"), text("account"), text("generic"), text("label"), text("description"),
            text("accessGroup")};
}
}  // namespace

std::shared_ptr<Keychain> Keychain::sharedKeychain() {
    return SingletonRegistry::shared<Keychain>();
}

std::string Keychain::filePath() {
    return Sandbox::libraryPath() + "/Keychain.json";
}

KeychainAttributes Keychain::deviceIdentifierItem() {
    KeychainAttributes attributes;
    attributes.generic = "UUID";
    return attributes;
}

bool Keychain::init() {
    if (!NSObject::init()) return false;
    auto text = NSFileManager::stringContentsAtPath(filePath());
    if (!text) return true;
    Json file = JsonParsing::parse(*text);
    if (!file.is_object() || !file["items"].is_array()) {
        Log::error("keychain file {} is unreadable; starting empty", filePath());
        fileCurrent_ = false;
        return true;
    }
    // A file others may read is not current either: the next write makes
    // it owner-only.
    struct stat status {};
    if (::stat(filePath().c_str(), &status) != 0 || (status.st_mode & 0777) != kOwnerOnly) fileCurrent_ = false;
    for (const Json& entry : file["items"]) {
        std::optional<std::vector<uint8_t>> value;
        if (entry.is_object() && entry.contains("value") && entry.at("value").is_string())
            value = Base64::decode(entry.at("value").get<std::string>());
        if (!value) {
            fileCurrent_ = false;
            continue;
        }
        items_.push_back({attributesFromJson(entry), std::move(*value), std::nullopt});
    }
    return true;
}

size_t Keychain::indexLocked(const KeychainAttributes& attributes) const {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const Item& item) { return item.attributes == attributes; });
    return static_cast<size_t>(it - items_.begin());
}

bool Keychain::addItem(const KeychainAttributes& attributes, const std::vector<uint8_t>& value) {
    std::lock_guard lock(mutex_);
    if (indexLocked(attributes) != items_.size()) return false;
    auto before = items_;
    items_.push_back({attributes, value, std::nullopt});
    return commitLocked(std::move(before));
}

bool Keychain::updateItem(const KeychainAttributes& attributes, const std::vector<uint8_t>& value) {
    std::lock_guard lock(mutex_);
    size_t index = indexLocked(attributes);
    if (index == items_.size()) return false;
    auto before = items_;
    items_[index].value = value;
    items_[index].propertyList.reset();
    return commitLocked(std::move(before));
}

bool Keychain::setItem(const KeychainAttributes& attributes, const std::vector<uint8_t>& value) {
    std::lock_guard lock(mutex_);
    size_t index = indexLocked(attributes);
    // A launch stores the login token it holds already; writing the file
    // again would only wait for the disk.
    if (index < items_.size() && items_[index].value == value && fileCurrent_) return true;
    auto before = items_;
    if (index == items_.size()) items_.push_back({attributes, value, std::nullopt});
    else {
        items_[index].value = value;
        items_[index].propertyList.reset();
    }
    return commitLocked(std::move(before));
}

std::optional<std::vector<uint8_t>> Keychain::findItem(const KeychainAttributes& attributes) const {
    std::lock_guard lock(mutex_);
    size_t index = indexLocked(attributes);
    if (index == items_.size()) return std::nullopt;
    return items_[index].value;
}

bool Keychain::deleteItem(const KeychainAttributes& attributes) {
    std::lock_guard lock(mutex_);
    size_t index = indexLocked(attributes);
    if (index == items_.size()) return false;
    auto before = items_;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return commitLocked(std::move(before));
}

Json Keychain::propertyListValue(const KeychainAttributes& attributes) const {
    std::lock_guard lock(mutex_);
    size_t index = indexLocked(attributes);
    if (index == items_.size()) return Json::object();
    const Item& item = items_[index];
    if (!item.propertyList) {
        auto list = PropertyList::parse(
            std::string_view(reinterpret_cast<const char*>(item.value.data()), item.value.size()));
        item.propertyList = list ? std::move(*list) : Json::object();
    }
    return *item.propertyList;
}

bool Keychain::setPropertyListValue(const KeychainAttributes& attributes, const Json& value) {
    auto bytes = PropertyList::serialize(value, PropertyList::Format::XML);
    if (!bytes) return false;
    return setItem(attributes, std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

bool Keychain::commitLocked(std::vector<Item> before) {
    Json items = Json::array();
    for (const Item& item : items_) {
        Json entry = attributesToJson(item.attributes);
        entry["value"] = Base64::encode(item.value).value_or("");
        items.push_back(std::move(entry));
    }
    Json file = {{"items", std::move(items)}};
    bool written = NSFileManager::writeAtomically(
        filePath(), file.dump(-1, ' ', false, Json::error_handler_t::replace), kOwnerOnly);
    if (written) {
        fileCurrent_ = true;
        return true;
    }
    // Memory keeps matching the file (or not, as before).
    Log::error("could not write the keychain file {}", filePath());
    items_ = std::move(before);
    return false;
}
