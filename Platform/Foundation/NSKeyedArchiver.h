#pragma once
// Keyed archiving to JSON text. An archive is one JSON object:
//
//   {"$archiver": "NSKeyedArchiver", "$version": 1, "$top": {key: node, ...}}
//
// where a node is a bare JSON null, bool, number or string (the typed
// scalars), a list of nodes (a Value list, e.g. an array of objects), or an
// object with one tag:
//   {"$bytes": base64}    {"$date": seconds since 1970}    {"$json": any JSON}
//   {"$map": {key: node}}  {"$class": className, "$fields": {key: node}}
// Objects are written by their encodeWithCoder under their className();
// an object met again inside itself fails the archive, and an object that
// is shared is written once per reference.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NSCoder.h"

class NSObject;

class NSKeyedArchiver : public NSCoder {
public:
    // Archives a root value (an object, a list or map of values, JSON);
    // nullopt when something in it cannot be archived.
    static std::optional<std::vector<uint8_t>> archivedDataWithRootObject(const Value& root);
    static std::optional<std::string> archivedTextWithRootObject(const Value& root);
    // Replaces the file in one step (a temporary file renamed over it);
    // false leaves an existing file untouched.
    static bool archiveRootObjectToFile(const Value& root, const std::string& path);

    NSKeyedArchiver();

    // The archive of what was encoded so far; nullopt once encoding failed.
    std::optional<std::string> encodedText() const;

    void encodeInt64(int64_t value, const std::string& key) override;
    void encodeDouble(double value, const std::string& key) override;
    void encodeBool(bool value, const std::string& key) override;
    void encodeString(const std::string& value, const std::string& key) override;
    void encodeBytes(const std::vector<uint8_t>& value, const std::string& key) override;
    void encodeDate(double secondsSince1970, const std::string& key) override;
    void encodeJson(const Json& value, const std::string& key) override;
    void encodeObject(const NSObjectPtr& object, const std::string& key) override;
    void encodeValue(const Value& value, const std::string& key) override;

private:
    void store(const std::string& key, Json node);
    Json nodeForBytes(const std::vector<uint8_t>& bytes);
    Json nodeForJson(const Json& json);
    Json nodeForValue(const Value& value);
    Json nodeForObject(const NSObjectPtr& object);

    Json top_;
    // The field sets being written, innermost last; top_ at the bottom.
    std::vector<Json*> containers_;
    // Objects whose encodeWithCoder is running, to refuse cycles.
    std::vector<const NSObject*> encoding_;
};
