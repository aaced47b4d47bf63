#include "PropertyList.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "Base64.h"
#include "JsonParsing.h"
#include "Log.h"
#include "NSFileManager.h"
#include "PropertyListCheck.h"
#include "UTF16.h"

namespace {
// Property-list dates count from 2001-01-01 UTC.
constexpr double kReferenceDateSince1970 = 978307200.0;

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Strings handed out by libplist are released with free(). Like every text
// taken from a list, they are made valid UTF-8: libplist passes on any bytes
// (a binary list's ASCII strings may hold bytes above 0x7F), and a JSON value
// holding text that is not UTF-8 throws wherever it is written out; such
// bytes become U+FFFD, as elsewhere for text from outside.
std::string takeString(char* text) {
    std::string result = UTF16::validUTF8(text ? text : "");
    std::free(text);
    return result;
}

Json toJson(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        Json object = Json::object();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            // Keys have no reader that takes their length; the check before
            // parsing refused the texts libplist's key reader would assert on.
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            object[takeString(key)] = toJson(item);
        }
        std::free(iter);
        return object;
    }
    case PLIST_ARRAY: {
        Json array = Json::array();
        uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) array.push_back(toJson(plist_array_get_item(node, i)));
        return array;
    }
    case PLIST_STRING: {
        // Read with its length: libplist's copying reader asserts on a text
        // whose length and terminator disagree.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return text ? UTF16::validUTF8(std::string_view(text, length)) : std::string();
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        // libplist keeps signed integers in the same 64 bits.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return static_cast<int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return kReferenceDateSince1970 + seconds + microseconds / 1e6;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        std::vector<uint8_t> data;
        if (bytes) data.assign(bytes, bytes + length);
        std::free(bytes);
        return Base64::encode(data).value_or("");
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return Json{{"CF$UID", value}};
    }
    default:
        return nullptr;
    }
}

// Readers such as the skin read the same file again and again.
void logUnreadableOnce(const std::string& path, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard lock(mutex);
    if (logged.insert(path).second) Log::warning("property list {} is unreadable ({}); taken as absent", path, reason);
}

// Null when `value` holds something a property list cannot.
Node toNode(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        Node dict(plist_new_dict());
        for (auto& [key, item] : value.items()) {
            Node child = toNode(item);
            if (!child) return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), child.release());
        }
        return dict;
    }
    case Json::value_t::array: {
        Node array(plist_new_array());
        for (const auto& item : value) {
            Node child = toNode(item);
            if (!child) return nullptr;
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case Json::value_t::string:
        return Node(plist_new_string(value.get_ref<const std::string&>().c_str()));
    case Json::value_t::boolean:
        return Node(plist_new_bool(value.get<bool>() ? 1 : 0));
    case Json::value_t::number_integer:
        return Node(plist_new_uint(static_cast<uint64_t>(value.get<int64_t>())));
    case Json::value_t::number_unsigned:
        return Node(plist_new_uint(value.get<uint64_t>()));
    case Json::value_t::number_float:
        return Node(plist_new_real(value.get<double>()));
    default:
        return nullptr;
    }
}
}  // namespace

std::optional<Json> PropertyList::parse(std::string_view bytes, std::string* reason) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    if (auto refusal = PropertyListCheck::refusal(bytes, JsonParsing::kMaximumDepth)) {
        if (reason) *reason = std::move(*refusal);
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) return std::nullopt;
    Node owner(root);
    return toJson(root);
}

std::optional<Json> PropertyList::readFile(const std::string& path) {
    auto bytes = NSFileManager::stringContentsAtPath(path);
    if (!bytes) return std::nullopt;
    std::string reason = "not a property list";
    auto value = parse(*bytes, &reason);
    if (!value) logUnreadableOnce(path, reason);
    return value;
}

std::optional<std::string> PropertyList::serialize(const Json& value, Format format) {
    Node root = toNode(value);
    if (!root) return std::nullopt;
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::XML) plist_to_xml(root.get(), &bytes, &length);
    else plist_to_bin(root.get(), &bytes, &length);
    if (!bytes) return std::nullopt;
    std::string result(bytes, length);
    if (format == Format::XML) plist_to_xml_free(bytes);
    else plist_to_bin_free(bytes);
    return result;
}

bool PropertyList::writeFile(const std::string& path, const Json& value, Format format) {
    auto bytes = serialize(value, format);
    return bytes && NSFileManager::writeAtomically(path, *bytes);
}
