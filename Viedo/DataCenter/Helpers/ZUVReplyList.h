#pragma once
// How much of a list in a reply a screen takes. A reply may hold far more
// items than its screen asks for or can show; each list a result transform
// or a record's parser maps is cut to these before a record is made of any
// item, so a reply of 100,000 items costs no more than one of 100.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "Json.h"
#include "JsonRecord.h"
#include "Value.h"

namespace ZUVReplyList {

// A page of a paged list, or a list a screen shows whole: no screen asks
// for more at once (the followed anchors ask for the most, 100 by "cnt";
// most pages ask for 20).
inline constexpr std::size_t kMostPerPage = 100;
// A carousel, or a paging strip with its dots.
inline constexpr std::size_t kMostInCarousel = 10;

// The first `most` elements of `list`; none when it is no array.
std::span<const Json> leading(const Json& list, std::size_t most);

// One record per element of leading(list, most) that makes one, in order.
template <class Record>
std::vector<std::shared_ptr<Record>> records(const Json& list, std::size_t most) {
    std::vector<std::shared_ptr<Record>> made;
    for (const Json& element : leading(list, most))
        if (auto record = JsonRecord::recordFromJson<Record>(element)) made.push_back(std::move(record));
    return made;
}

// The same records as the values a result's data lists.
template <class Record>
Value::List recordValues(const Json& list, std::size_t most) {
    Value::List values;
    for (auto& record : records<Record>(list, most)) values.emplace_back(std::move(record));
    return values;
}

// The same as a result's data: null when `list` is no array.
template <class Record>
Value recordsData(const Json& list, std::size_t most) {
    return list.is_array() ? Value(recordValues<Record>(list, most)) : Value();
}

}  // namespace ZUVReplyList
