/*
 * Keeps the fields in a plain vector and finds them by a linear search that ignores case. Changes
 * by name go through fieldNamed first, so a name has at most one entry, and its first spelling and
 * place last until it is removed.
 */
#include "HTTPHeaders.h"

#include <algorithm>
#include <tuple>

#include "ASCIICase.h"

HTTPHeaders::HTTPHeaders(std::initializer_list<Field> fields) {
    // Going through set means a name listed twice, even in different case, is kept once, with the
    // later value in the earlier place.
    for (const auto& [name, value] : fields) set(name, value);
}

namespace {

// Names nearly always come in the case they are asked for, which compares
// in one go.
bool sameName(const std::string& fieldName, std::string_view name) {
    return fieldName == name || equalsIgnoringASCIICase(fieldName, name);
}

}  // namespace

std::vector<HTTPHeaders::Field>::iterator HTTPHeaders::fieldNamed(std::string_view name) {
    return std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); });
}

std::vector<HTTPHeaders::Field>::const_iterator HTTPHeaders::fieldNamed(std::string_view name) const {
    return std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); });
}

void HTTPHeaders::set(std::string_view name, std::string value) {
    if (auto it = fieldNamed(name); it != fields_.end()) it->second = std::move(value);
    else
        fields_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                             std::forward_as_tuple(std::move(value)));
}

void HTTPHeaders::add(std::string_view name, std::string_view value) {
    if (auto it = fieldNamed(name); it != fields_.end()) {
        // With "a" stored, adding "b" gives "a, b". The separator goes in even when the stored
        // value is empty, which gives ", b".
        it->second += ", ";
        it->second += value;
    } else {
        // Made in place: a reply's head adds every field here.
        fields_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(value));
    }
}

void HTTPHeaders::remove(std::string_view name) {
    if (auto it = fieldNamed(name); it != fields_.end()) fields_.erase(it);
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    if (const std::string* found = find(name)) return *found;
    return std::nullopt;
}

const std::string* HTTPHeaders::find(std::string_view name) const {
    auto it = fieldNamed(name);
    // Points into the vector's own storage, so a set, add or remove can leave it dangling.
    return it != fields_.end() ? &it->second : nullptr;
}
