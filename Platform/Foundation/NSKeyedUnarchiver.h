#pragma once
// Reads archives written by NSKeyedArchiver. Objects are made by class name
// through ClassRegistry (a plain new object) and filled by initWithCoder.
// Anything unexpected (text that is no archive, an unknown class, a value of
// the wrong type, an object that rejects its fields, nesting too deep) makes
// the unarchive answer null; it never throws.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "NSCoder.h"

class NSKeyedUnarchiver : public NSCoder {
public:
    // The root value of an archive, or a null Value when it cannot be read.
    static Value unarchiveObjectWithData(const std::vector<uint8_t>& data);
    static Value unarchiveObjectWithText(std::string_view text);
    // A missing or unreadable file answers null as well.
    static Value unarchiveObjectWithFile(const std::string& path);

    // Reads the archive's top level; text that is no archive fails the
    // coder at once.
    explicit NSKeyedUnarchiver(std::string_view text);

    bool containsValueForKey(const std::string& key) const override;
    std::optional<int64_t> decodeInt64(const std::string& key) override;
    std::optional<double> decodeDouble(const std::string& key) override;
    std::optional<bool> decodeBool(const std::string& key) override;
    std::optional<std::string> decodeString(const std::string& key) override;
    std::optional<std::vector<uint8_t>> decodeBytes(const std::string& key) override;
    std::optional<double> decodeDate(const std::string& key) override;
    std::optional<Json> decodeJson(const std::string& key) override;
    NSObjectPtr decodeObject(const std::string& key) override;
    Value decodeValue(const std::string& key) override;

private:
    // The stored node under `key` in the current field set; null when it is
    // missing, null, or the coder has failed.
    const Json* nodeForKey(const std::string& key) const;
    // Reads the node under `key` with `read`; a node it cannot read fails
    // the coder with what was expected.
    template <class T, class Reader>
    std::optional<T> decodeTyped(const std::string& key, const char* expected, Reader read);
    Value valueForNode(const Json& node);
    NSObjectPtr objectForNode(const Json& node);

    Json document_;
    // The field sets being read, innermost last.
    std::vector<const Json*> containers_;
};
