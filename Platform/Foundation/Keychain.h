#pragma once
// The keychain stand-in: generic-password items, each identified by the full
// set of its attributes and holding value bytes. Kept in one owner-only
// (0600) JSON file in Library, rewritten atomically on every change, so a
// secret is never readable by others and never half-written. Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "NSObject.h"

struct KeychainAttributes {
    std::string service;
    std::string account;
    std::string generic;
    std::string label;
    std::string description;
    std::string accessGroup;

    bool operator==(const KeychainAttributes&) const = default;
};

class Keychain : public NSObject {
public:
    static std::shared_ptr<Keychain> sharedKeychain();
    static std::shared_ptr<Keychain> create() { return createObject<Keychain>(); }
    bool init() override;

    static std::string filePath();

    // The item that keeps the device id: generic attribute "UUID", every
    // other attribute empty. Its value is the id text as an XML property list.
    static KeychainAttributes deviceIdentifierItem();

    // False when an item with these attributes exists already.
    bool addItem(const KeychainAttributes& attributes, const std::vector<uint8_t>& value);
    // False when there is no such item.
    bool updateItem(const KeychainAttributes& attributes, const std::vector<uint8_t>& value);
    // Adds the item, or updates it when it exists; an item that holds the
    // value already is not written again.
    bool setItem(const KeychainAttributes& attributes, const std::vector<uint8_t>& value);
    std::optional<std::vector<uint8_t>> findItem(const KeychainAttributes& attributes) const;
    bool deleteItem(const KeychainAttributes& attributes);

    // The item's value read as a property list; an empty dictionary when the
    // item is missing or holds no property list (as a fresh item reads).
    Json propertyListValue(const KeychainAttributes& attributes) const;
    // Adds or updates the item with `value` as an XML property list.
    bool setPropertyListValue(const KeychainAttributes& attributes, const Json& value);

private:
    struct Item {
        KeychainAttributes attributes;
        std::vector<uint8_t> value;
        // The value read as a property list, kept once read: every signed
        // request reads the device id item. Dropped whenever the value changes.
        mutable std::optional<Json> propertyList;
    };

    // The item's index, or items_.size() when there is none.
    size_t indexLocked(const KeychainAttributes& attributes) const;
    // Writes the file; when that fails, puts `before` back and answers false.
    bool commitLocked(std::vector<Item> before);

    mutable std::mutex mutex_;
    std::vector<Item> items_;
    // Whether the file holds `items_`: there was none, or it was read
    // whole, or written last.
    bool fileCurrent_ = true;
};
