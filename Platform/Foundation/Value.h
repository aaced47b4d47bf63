#pragma once
// A value whose type varies: JSON, an object reference, a list or a map.
// Used for notification user info, attached values, a result's data and
// property-observation values.
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Json.h"

class NSObject;

class Value {
public:
    using List = std::vector<Value>;
    using Map = std::map<std::string, Value>;

    Value() = default;
    Value(Json json) : storage_(std::move(json)) {}
    Value(const char* text) : storage_(Json(text)) {}
    Value(std::string text) : storage_(Json(std::move(text))) {}
    template <class Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
    Value(Number number) : storage_(Json(number)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<NSObject, T>, int> = 0>
    Value(std::shared_ptr<T> object) : storage_(std::shared_ptr<NSObject>(std::move(object))) {}
    Value(List list) : storage_(std::move(list)) {}
    Value(Map map) : storage_(std::move(map)) {}

    // Null JSON and a null object reference both count as null.
    bool isNull() const;
    bool isJson() const { return std::holds_alternative<Json>(storage_); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<NSObject>>(storage_); }
    bool isList() const { return std::holds_alternative<List>(storage_); }
    bool isMap() const { return std::holds_alternative<Map>(storage_); }

    // Each accessor answers an empty value when the type differs.
    const Json& json() const;
    std::shared_ptr<NSObject> object() const;
    template <class T>
    std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(object()); }
    const List& list() const;
    const Map& map() const;

    // JSON of the whole value; object references become null.
    Json toJson() const;

    // Object references compare by identity.
    bool operator==(const Value& other) const;

private:
    std::variant<Json, std::shared_ptr<NSObject>, List, Map> storage_;
};

using ValueMap = Value::Map;
