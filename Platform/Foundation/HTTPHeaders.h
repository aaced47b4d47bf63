#pragma once
// HTTP header fields: names compare without regard to case, the order of
// first setting is kept, and setting a field replaces every earlier value
// (a request carries one Cookie header, never an appended second one).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HTTPHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<Field> fields);

    // Replaces the field's value (keeping its place); adds it when new.
    void set(std::string_view name, std::string value);
    // Another value for the field: joined to the existing one with ", " as
    // HTTP combines repeated fields (Set-Cookie values are joined too).
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);
    // Room for this many fields, so a reply's head is read without regrowing.
    void reserve(size_t fields) { fields_.reserve(fields); }

    std::optional<std::string> value(std::string_view name) const;
    // The field's value where it is kept (no copy); null when absent. Valid
    // until the fields change.
    const std::string* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    bool operator==(const HTTPHeaders& other) const = default;

private:
    std::vector<Field>::iterator fieldNamed(std::string_view name);
    std::vector<Field>::const_iterator fieldNamed(std::string_view name) const;

    std::vector<Field> fields_;
};
