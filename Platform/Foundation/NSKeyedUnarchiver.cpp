/*
 * Reads keyed archives back into values and objects. The constructor parses and checks the
 * document, then opens its top field set; decode methods look keys up in the innermost set, and
 * objectForNode opens an object's fields around its initWithCoder, which calls those same methods.
 * The first failure makes later lookups find nothing, and the root functions then return an empty
 * Value in place of a half-read one. containers_ points into document_, which therefore must not
 * change while decoding.
 */
#include "NSKeyedUnarchiver.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "Base64.h"
#include "ClassRegistry.h"
#include "JsonParsing.h"
#include "KeyedArchiveFormat.h"
#include "NSCoding.h"

namespace {
// The payload of a node {tag: payload}, or null when the node is not one.
const Json* payload(const Json& node, const char* tag) {
    // The tag must be the only member, so {"$json": 1, "x": 2} is not a JSON node.
    if (!node.is_object() || node.size() != 1) return nullptr;
    auto it = node.find(tag);
    return it == node.end() ? nullptr : &*it;
}

// Only the class tag is looked for here; objectForNode checks the rest, so a damaged object is
// reported as malformed and not as an unknown value.
bool isObjectNode(const Json& node) {
    return node.is_object() && node.contains(KeyedArchiveFormat::kClassTag);
}

std::optional<std::vector<uint8_t>> bytesForNode(const Json& node) {
    auto text = payload(node, KeyedArchiveFormat::kBytesTag);
    if (!text || !text->is_string()) return std::nullopt;
    return Base64::decode(text->get_ref<const std::string&>());
}

std::optional<double> dateForNode(const Json& node) {
    auto seconds = payload(node, KeyedArchiveFormat::kDateTag);
    if (!seconds || !seconds->is_number()) return std::nullopt;
    return seconds->get<double>();
}

// Numbers read across their kinds, as a boxed number would: a bool as 0 or
// 1, a real truncated when it fits.
std::optional<int64_t> int64ForNode(const Json& node) {
    if (node.is_number_integer()) return node.get<int64_t>();
    if (node.is_boolean()) return node.get<bool>() ? 1 : 0;
    if (node.is_number_float()) {
        // 2.9 gives 2 and -2.9 gives -2. The upper bound is exclusive because 2^63, exact as a
        // double, is one more than the largest int64_t; 1e19 is therefore refused, which the
        // caller turns into a failure.
        double number = node.get<double>();
        // Only values inside the 64-bit range convert without undefined behaviour.
        if (std::isfinite(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

std::optional<double> doubleForNode(const Json& node) {
    if (node.is_number()) return node.get<double>();
    if (node.is_boolean()) return node.get<bool>() ? 1.0 : 0.0;
    return std::nullopt;
}

// Any number other than zero is true, so 0.5 is true and 0.0 is false.
std::optional<bool> boolForNode(const Json& node) {
    if (node.is_boolean()) return node.get<bool>();
    if (node.is_number()) return node.get<double>() != 0;
    return std::nullopt;
}

std::optional<std::string> stringForNode(const Json& node) {
    if (node.is_string()) return node.get<std::string>();
    return std::nullopt;
}

// A bare array or object is refused, since the archiver wraps those in the JSON tag; bare scalars
// are taken as they are.
std::optional<Json> jsonForNode(const Json& node) {
    if (auto json = payload(node, KeyedArchiveFormat::kJsonTag)) return *json;
    if (node.is_primitive()) return node;
    return std::nullopt;
}
}  // namespace

Value NSKeyedUnarchiver::unarchiveObjectWithData(const std::vector<uint8_t>& data) {
    return unarchiveObjectWithText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

Value NSKeyedUnarchiver::unarchiveObjectWithText(std::string_view text) {
    NSKeyedUnarchiver unarchiver(text);
    Value root = unarchiver.decodeValue(KeyedArchiveFormat::kRootKey);
    // An archive without a root key is not a failure, yet it gives an empty Value as well.
    return unarchiver.failed() ? Value() : root;
}

Value NSKeyedUnarchiver::unarchiveObjectWithFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // The extra parentheses keep the line from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return {};
    return unarchiveObjectWithText(text);
}

NSKeyedUnarchiver::NSKeyedUnarchiver(std::string_view text) {
    bool tooDeep = false;
    // valueForNode and initWithCoder recurse along the nesting, so the depth limit also bounds the
    // stack they use.
    document_ = JsonParsing::parse(text, &tooDeep, KeyedArchiveFormat::kMaximumDepth);
    if (tooDeep) {
        failWithError("archive nested too deeply");
        return;
    }
    auto archiver = document_.is_object() ? document_.find(KeyedArchiveFormat::kArchiverKey) : document_.end();
    // The order matters: the object test comes first because the later lookups need an object. A
    // missing version reads as null, which does not match, so it is refused without an exception.
    bool isArchive = document_.is_object() && archiver != document_.end() &&
                     *archiver == KeyedArchiveFormat::kArchiverName &&
                     document_.value(KeyedArchiveFormat::kVersionKey, Json()) == KeyedArchiveFormat::kVersion &&
                     document_.contains(KeyedArchiveFormat::kTopKey) &&
                     document_[KeyedArchiveFormat::kTopKey].is_object();
    if (!isArchive) {
        failWithError("not a keyed archive");
        return;
    }
    // Reached only for a valid archive; otherwise containers_ stays empty and nodeForKey answers
    // null.
    containers_.push_back(&document_[KeyedArchiveFormat::kTopKey]);
}

// A stored null and a missing key look the same to callers, and so does every key once decoding
// has failed.
const Json* NSKeyedUnarchiver::nodeForKey(const std::string& key) const {
    if (failed() || containers_.empty()) return nullptr;
    const Json& fields = *containers_.back();
    auto it = fields.find(key);
    if (it == fields.end() || it->is_null()) return nullptr;
    return &*it;
}

bool NSKeyedUnarchiver::containsValueForKey(const std::string& key) const {
    return nodeForKey(key) != nullptr;
}

// Keeps absent apart from wrong: a missing "age" gives nullopt and decoding goes on, while "age":
// "x" read as an integer also fails the whole archive. The readers above just answer nullopt and
// leave the reporting to this one place.
template <class T, class Reader>
std::optional<T> NSKeyedUnarchiver::decodeTyped(const std::string& key, const char* expected, Reader read) {
    auto node = nodeForKey(key);
    if (!node) return std::nullopt;
    std::optional<T> value = read(*node);
    if (!value) failWithError("\"" + key + "\" holds no " + expected);
    return value;
}

std::optional<int64_t> NSKeyedUnarchiver::decodeInt64(const std::string& key) {
    return decodeTyped<int64_t>(key, "integer", int64ForNode);
}

std::optional<double> NSKeyedUnarchiver::decodeDouble(const std::string& key) {
    return decodeTyped<double>(key, "number", doubleForNode);
}

std::optional<bool> NSKeyedUnarchiver::decodeBool(const std::string& key) {
    return decodeTyped<bool>(key, "bool", boolForNode);
}

std::optional<std::string> NSKeyedUnarchiver::decodeString(const std::string& key) {
    return decodeTyped<std::string>(key, "string", stringForNode);
}

std::optional<std::vector<uint8_t>> NSKeyedUnarchiver::decodeBytes(const std::string& key) {
    return decodeTyped<std::vector<uint8_t>>(key, "bytes", bytesForNode);
}

std::optional<double> NSKeyedUnarchiver::decodeDate(const std::string& key) {
    return decodeTyped<double>(key, "date", dateForNode);
}

std::optional<Json> NSKeyedUnarchiver::decodeJson(const std::string& key) {
    return decodeTyped<Json>(key, "JSON", jsonForNode);
}

// Null can mean an absent key or a failure; failed() tells them apart.
NSObjectPtr NSKeyedUnarchiver::decodeObject(const std::string& key) {
    auto node = nodeForKey(key);
    if (!node) return nullptr;
    if (!isObjectNode(*node)) {
        failWithError("\"" + key + "\" holds no object");
        return nullptr;
    }
    return objectForNode(*node);
}

Value NSKeyedUnarchiver::decodeValue(const std::string& key) {
    auto node = nodeForKey(key);
    if (!node) return {};
    return valueForNode(*node);
}

Value NSKeyedUnarchiver::valueForNode(const Json& node) {
    if (failed()) return {};
    if (node.is_primitive()) return Value(node);
    if (node.is_array()) {
        Value::List list;
        list.reserve(node.size());
        // Once an element fails, the calls for the rest return at once with empty values, and the
        // list is dropped below so that no gaps reach the caller.
        for (const auto& element : node) list.push_back(valueForNode(element));
        return failed() ? Value() : Value(std::move(list));
    }
    // This must come before the payload tests, which accept one member only, while an object node
    // has two.
    if (isObjectNode(node)) return Value(objectForNode(node));
    if (auto json = payload(node, KeyedArchiveFormat::kJsonTag)) return Value(*json);
    if (auto map = payload(node, KeyedArchiveFormat::kMapTag); map && map->is_object()) {
        Value::Map values;
        for (const auto& [key, element] : map->items()) values.emplace(key, valueForNode(element));
        return failed() ? Value() : Value(std::move(values));
    }
    // A payload of the wrong kind falls through: {"$bytes": 5} is neither bytes nor a date and
    // ends as an unrecognised value.
    if (auto bytes = bytesForNode(node)) return Value(Json::binary(std::move(*bytes)));
    // Outside a typed field a date reads as its seconds.
    if (auto seconds = dateForNode(node)) return Value(*seconds);
    failWithError("unrecognised value in archive");
    return {};
}

NSObjectPtr NSKeyedUnarchiver::objectForNode(const Json& node) {
    // The node is const, so looking up a missing key here would be undefined; callers check
    // isObjectNode first.
    const auto& name = node[KeyedArchiveFormat::kClassTag];
    auto fields = node.find(KeyedArchiveFormat::kFieldsKey);
    // Exactly the class and the fields are allowed, so a third member makes the object malformed.
    if (!name.is_string() || fields == node.end() || !fields->is_object() || node.size() != 2) {
        failWithError("malformed object in archive");
        return nullptr;
    }
    const auto& className = name.get_ref<const std::string&>();
    auto object = ClassRegistry::create(className);
    if (!object) {
        failWithError("unknown class " + className);
        return nullptr;
    }
    // The cast shares ownership with object, so both refer to the one instance that is filled in
    // and returned.
    auto coding = std::dynamic_pointer_cast<NSCoding>(object);
    if (!coding) {
        failWithError(className + " does not adopt NSCoding");
        return nullptr;
    }
    // While initWithCoder runs, its decode calls see this object's fields; the pop gives the
    // parent its own fields back, even if the object was rejected.
    containers_.push_back(&*fields);
    bool accepted = coding->initWithCoder(*this);
    containers_.pop_back();
    if (!accepted) failWithError(className + " rejected its archived fields");
    // An object may accept its fields although something nested in them failed, so the failure
    // state is asked and not just accepted.
    return failed() ? nullptr : object;
}
