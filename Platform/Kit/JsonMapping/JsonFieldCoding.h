#pragma once
// How one field of a JsonRecord reads and writes its JSON value, by the
// field's C++ type:
//
//   bool, integers, double, float   a number, a boolean or a numeric text
//                                   (the lenient readers of JsonValue)
//   std::string                     a text, or a number or boolean as text
//   Json                            any value, kept as it is
//   std::shared_ptr<R>              an object made into a record R
//   std::vector<E>                  an array, each element read as E; the
//                                   elements that cannot be read are left out
//   std::optional<T>                a value read as T; none while the reply
//                                   has none (null, or nothing T can read)
//
// read() answers false and leaves `out` alone when the value does not suit
// the type (an object for a number, a number for a record).
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Json.h"
#include "JsonRecord.h"
#include "JsonValue.h"

namespace JsonFieldCoding {

bool read(const Json& value, bool& out);
bool read(const Json& value, double& out);
bool read(const Json& value, float& out);
bool read(const Json& value, std::string& out);
bool read(const Json& value, Json& out);
bool read(const Json& value, std::uint64_t& out);
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, std::uint64_t>)
bool read(const Json& value, T& out);
template <std::derived_from<JsonRecord> R>
bool read(const Json& value, std::shared_ptr<R>& out);
template <class E>
bool read(const Json& value, std::vector<E>& out);
template <class T>
bool read(const Json& value, std::optional<T>& out);

Json write(bool value);
Json write(double value);
Json write(float value);
Json write(const std::string& value);
Json write(const Json& value);
template <std::integral T>
    requires(!std::same_as<T, bool>)
Json write(T value);
template <std::derived_from<JsonRecord> R>
Json write(const std::shared_ptr<R>& value);
template <class E>
Json write(const std::vector<E>& value);
template <class T>
Json write(const std::optional<T>& value);

// Whether a value can stand for a number, a boolean or a text.
bool isScalar(const Json& value);

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, std::uint64_t>)
bool read(const Json& value, T& out) {
    if (!isScalar(value)) return false;
    // Narrower types wrap, as the phone's number conversions do.
    out = static_cast<T>(JsonValue::integerValue(value));
    return true;
}

template <std::derived_from<JsonRecord> R>
bool read(const Json& value, std::shared_ptr<R>& out) {
    auto record = JsonRecord::recordFromJson<R>(value);
    if (!record) return false;
    out = std::move(record);
    return true;
}

template <class E>
bool read(const Json& value, std::vector<E>& out) {
    if (!value.is_array()) return false;
    std::vector<E> elements;
    for (const auto& element : value) {
        E item{};
        if (!element.is_null() && read(element, item)) elements.push_back(std::move(item));
    }
    out = std::move(elements);
    return true;
}

template <class T>
bool read(const Json& value, std::optional<T>& out) {
    if (value.is_null()) return false;
    T item{};
    if (!read(value, item)) return false;
    out = std::move(item);
    return true;
}

template <std::integral T>
    requires(!std::same_as<T, bool>)
Json write(T value) {
    return Json(value);
}

template <std::derived_from<JsonRecord> R>
Json write(const std::shared_ptr<R>& value) {
    return value ? value->toJson() : Json();
}

template <class E>
Json write(const std::vector<E>& value) {
    Json array = Json::array();
    for (const auto& element : value) {
        Json item = write(element);
        if (!item.is_null()) array.push_back(std::move(item));
    }
    return array;
}

template <class T>
Json write(const std::optional<T>& value) {
    return value ? write(*value) : Json();
}

}  // namespace JsonFieldCoding
