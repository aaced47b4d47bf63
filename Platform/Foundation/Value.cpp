/*
 * Reads and compares a value held as one of four alternatives. Each accessor tests the alternative
 * held and falls back to an empty result instead of throwing.
 */
#include "Value.h"

#include "NSObject.h"

bool Value::isNull() const {
    if (auto json = std::get_if<Json>(&storage_)) return json->is_null();
    if (auto object = std::get_if<std::shared_ptr<NSObject>>(&storage_)) return *object == nullptr;
    return false;
}

const Json& Value::json() const {
    // A static fallback lets the returned reference outlive the call; otherwise the reference
    // points into this value and lasts only as long as its content.
    static const Json null;
    auto json = std::get_if<Json>(&storage_);
    return json ? *json : null;
}

std::shared_ptr<NSObject> Value::object() const {
    auto object = std::get_if<std::shared_ptr<NSObject>>(&storage_);
    return object ? *object : nullptr;
}

const Value::List& Value::list() const {
    static const List empty;
    auto list = std::get_if<List>(&storage_);
    return list ? *list : empty;
}

const Value::Map& Value::map() const {
    static const Map empty;
    auto map = std::get_if<Map>(&storage_);
    return map ? *map : empty;
}

Json Value::toJson() const {
    if (auto json = std::get_if<Json>(&storage_)) return *json;
    if (auto list = std::get_if<List>(&storage_)) {
        Json array = Json::array();
        // Recurses through nested lists and maps, so an object reference deep inside becomes null
        // in its place.
        for (const auto& item : *list) array.push_back(item.toJson());
        return array;
    }
    if (auto map = std::get_if<Map>(&storage_)) {
        Json object = Json::object();
        for (const auto& [key, item] : *map) object[key] = item.toJson();
        return object;
    }
    return nullptr;
}

bool Value::operator==(const Value& other) const {
    // The alternatives must match too: null JSON and a null object reference are not equal, though
    // isNull() holds for both.
    return storage_ == other.storage_;
}
