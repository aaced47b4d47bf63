#pragma once
// The coder an object's encodeWithCoder / initWithCoder receives: one keyed
// set of fields per object. NSKeyedArchiver implements the encode side and
// NSKeyedUnarchiver the decode side; the base answers nothing and records
// an error when used in the wrong direction.
//
// Decoding answers nullopt (or null) for a missing key and for a null
// stored value. A stored value of the wrong type, an unknown class, or a
// nested object whose initWithCoder fails makes the coder fail: every
// later read answers nothing and the whole unarchive answers null.
//
// Dates are seconds since 1970, stored tagged so they read back only as
// dates; bytes are stored as base64.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "NSObject.h"
#include "Value.h"

class NSCoder {
public:
    NSCoder() = default;
    NSCoder(const NSCoder&) = delete;
    NSCoder& operator=(const NSCoder&) = delete;
    virtual ~NSCoder() = default;

    virtual void encodeInt64(int64_t value, const std::string& key);
    virtual void encodeDouble(double value, const std::string& key);
    virtual void encodeBool(bool value, const std::string& key);
    virtual void encodeString(const std::string& value, const std::string& key);
    virtual void encodeBytes(const std::vector<uint8_t>& value, const std::string& key);
    virtual void encodeDate(double secondsSince1970, const std::string& key);
    // JSON arrays and dictionaries (and scalars), stored as they are.
    virtual void encodeJson(const Json& value, const std::string& key);
    // An object adopting NSCoding; a null object stores nothing.
    virtual void encodeObject(const NSObjectPtr& object, const std::string& key);
    // Any Value: JSON, an object, or lists and maps of them.
    virtual void encodeValue(const Value& value, const std::string& key);
    template <class T>
    void encodeObjects(const std::vector<std::shared_ptr<T>>& objects, const std::string& key) {
        Value::List list;
        for (const auto& object : objects) list.emplace_back(object);
        encodeValue(std::move(list), key);
    }

    virtual bool containsValueForKey(const std::string& key) const;
    // Numbers read across their kinds (a bool as 0 or 1, a real truncated).
    virtual std::optional<int64_t> decodeInt64(const std::string& key);
    virtual std::optional<double> decodeDouble(const std::string& key);
    virtual std::optional<bool> decodeBool(const std::string& key);
    virtual std::optional<std::string> decodeString(const std::string& key);
    virtual std::optional<std::vector<uint8_t>> decodeBytes(const std::string& key);
    virtual std::optional<double> decodeDate(const std::string& key);
    virtual std::optional<Json> decodeJson(const std::string& key);
    virtual NSObjectPtr decodeObject(const std::string& key);
    virtual Value decodeValue(const std::string& key);

    // Null when missing; an object of another class fails the coder.
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(const std::string& key) {
        auto object = decodeObject(key);
        if (!object) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) failWithError("\"" + key + "\" holds a " + object->className() + " of an unexpected class");
        return typed;
    }
    // Nullopt when missing; anything but a list of such objects fails the
    // coder (null entries are kept as null).
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeObjectsOfClass(const std::string& key) {
        Value value = decodeValue(key);
        if (value.isNull()) return std::nullopt;
        if (!value.isList()) {
            failWithError("\"" + key + "\" holds no list of objects");
            return std::nullopt;
        }
        std::vector<std::shared_ptr<T>> objects;
        for (const auto& element : value.list()) {
            auto typed = element.objectAs<T>();
            if (!typed && !element.isNull()) {
                failWithError("\"" + key + "\" holds an element of an unexpected class");
                return std::nullopt;
            }
            objects.push_back(std::move(typed));
        }
        return objects;
    }

    void failWithError(const std::string& message);
    bool failed() const { return !error_.empty(); }
    // The first error met; empty while the coder has not failed.
    const std::string& error() const { return error_; }

private:
    std::nullopt_t refuseDecoding();

    std::string error_;
};
