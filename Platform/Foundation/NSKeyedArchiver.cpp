/*
 * Builds a JSON document from values and objects. Each encode method makes a node and stores it in
 * the innermost open field set; an object's encodeWithCoder calls back into the same methods while
 * its own field set is on top of containers_. A failure is recorded and a null node takes the
 * place of the bad value, so encoding runs on and encodedText refuses the result at the end.
 */
#include "NSKeyedArchiver.h"

#include <algorithm>
#include <string_view>

#include "Base64.h"
#include "KeyedArchiveFormat.h"
#include "NSCoding.h"
#include "NSFileManager.h"

std::optional<std::vector<uint8_t>> NSKeyedArchiver::archivedDataWithRootObject(const Value& root) {
    auto text = archivedTextWithRootObject(root);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> NSKeyedArchiver::archivedTextWithRootObject(const Value& root) {
    NSKeyedArchiver archiver;
    archiver.encodeValue(root, KeyedArchiveFormat::kRootKey);
    return archiver.encodedText();
}

// The whole text is made before the file is touched, so a value that cannot be archived costs no
// existing file.
bool NSKeyedArchiver::archiveRootObjectToFile(const Value& root, const std::string& path) {
    auto text = archivedTextWithRootObject(root);
    return text && NSFileManager::writeAtomically(path, *text);
}

// The bottom entry is there from the start, so store has a target even outside any object.
NSKeyedArchiver::NSKeyedArchiver() : top_(Json::object()) {
    containers_.push_back(&top_);
}

// top_ is copied into the document, so more can be encoded afterwards and the text asked for
// again.
std::optional<std::string> NSKeyedArchiver::encodedText() const {
    if (failed()) return std::nullopt;
    Json document = Json::object();
    document[KeyedArchiveFormat::kArchiverKey] = KeyedArchiveFormat::kArchiverName;
    document[KeyedArchiveFormat::kVersionKey] = KeyedArchiveFormat::kVersion;
    document[KeyedArchiveFormat::kTopKey] = top_;
    // Text that is not UTF-8 is replaced rather than thrown over.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A key used twice in one field set keeps the later value.
void NSKeyedArchiver::store(const std::string& key, Json node) {
    (*containers_.back())[key] = std::move(node);
}

void NSKeyedArchiver::encodeInt64(int64_t value, const std::string& key) {
    store(key, value);
}

// JSON has no NaN or infinity: the library writes them as null, which the unarchiver reads as a
// missing key.
void NSKeyedArchiver::encodeDouble(double value, const std::string& key) {
    store(key, value);
}

void NSKeyedArchiver::encodeBool(bool value, const std::string& key) {
    store(key, value);
}

void NSKeyedArchiver::encodeString(const std::string& value, const std::string& key) {
    store(key, value);
}

void NSKeyedArchiver::encodeBytes(const std::vector<uint8_t>& value, const std::string& key) {
    store(key, nodeForBytes(value));
}

void NSKeyedArchiver::encodeDate(double secondsSince1970, const std::string& key) {
    store(key, KeyedArchiveFormat::tagged(KeyedArchiveFormat::kDateTag, secondsSince1970));
}

void NSKeyedArchiver::encodeJson(const Json& value, const std::string& key) {
    store(key, nodeForJson(value));
}

// A null object leaves no entry, whereas encodeValue would store a null; both read back as absent.
void NSKeyedArchiver::encodeObject(const NSObjectPtr& object, const std::string& key) {
    if (object) store(key, nodeForObject(object));
}

void NSKeyedArchiver::encodeValue(const Value& value, const std::string& key) {
    store(key, nodeForValue(value));
}

Json NSKeyedArchiver::nodeForBytes(const std::vector<uint8_t>& bytes) {
    auto text = Base64::encode(bytes);
    if (!text) {
        failWithError("bytes too large to archive");
        return nullptr;
    }
    return KeyedArchiveFormat::tagged(KeyedArchiveFormat::kBytesTag, std::move(*text));
}

// Arrays and objects are wrapped so that their content is not read as nodes: [1,2] becomes
// {"$json": [1,2]}, while a bare list would come back as a list of values. Binary has no JSON text
// form and goes out as base64.
Json NSKeyedArchiver::nodeForJson(const Json& json) {
    if (json.is_binary()) return nodeForBytes(json.get_binary());
    if (json.is_structured()) return KeyedArchiveFormat::tagged(KeyedArchiveFormat::kJsonTag, json);
    if (json.is_discarded()) return nullptr;
    return json;
}

Json NSKeyedArchiver::nodeForValue(const Value& value) {
    if (value.isObject()) return nodeForObject(value.object());
    if (value.isList()) {
        Json list = Json::array();
        for (const auto& element : value.list()) list.push_back(nodeForValue(element));
        return list;
    }
    if (value.isMap()) {
        Json map = Json::object();
        // The entries sit below the map tag, so a key such as "$class" in the caller's map cannot
        // pass for a tag of the archive.
        for (const auto& [key, element] : value.map()) map[key] = nodeForValue(element);
        return KeyedArchiveFormat::tagged(KeyedArchiveFormat::kMapTag, std::move(map));
    }
    return nodeForJson(value.json());
}

Json NSKeyedArchiver::nodeForObject(const NSObjectPtr& object) {
    if (!object) return nullptr;
    auto coding = dynamic_cast<const NSCoding*>(object.get());
    if (!coding) {
        failWithError(object->className() + " does not adopt NSCoding");
        return nullptr;
    }
    // Only objects still being encoded are listed here. A list holding the same object twice is
    // fine, since the first is popped before the second starts; an object reached again through
    // its own fields is refused.
    if (std::find(encoding_.begin(), encoding_.end(), object.get()) != encoding_.end()) {
        failWithError(object->className() + " contains itself");
        return nullptr;
    }
    Json fields = Json::object();
    encoding_.push_back(object.get());
    // containers_ now points at a local, so it must be popped before fields is moved into the
    // node. Nested objects push and pop in pairs, which brings the parent's field set back on top.
    containers_.push_back(&fields);
    coding->encodeWithCoder(*this);
    containers_.pop_back();
    encoding_.pop_back();

    Json node = Json::object();
    node[KeyedArchiveFormat::kClassTag] = object->className();
    node[KeyedArchiveFormat::kFieldsKey] = std::move(fields);
    return node;
}
