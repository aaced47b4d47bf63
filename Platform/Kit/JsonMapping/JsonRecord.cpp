/*
 * Fills a record from a JSON object and writes it back by walking the one field list the record
 * declares, while two per-thread counters track how deeply records nest and how many were filled.
 */
#include "JsonRecord.h"

#include "JsonRecordCount.h"

namespace {
thread_local int recordsBeingMade = 0;
thread_local std::uint64_t recordsFilled = 0;
}  // namespace

JsonRecord::NestingLevel::NestingLevel() { ++recordsBeingMade; }

JsonRecord::NestingLevel::~NestingLevel() { --recordsBeingMade; }

// The level asking has already counted itself, so with a limit of 16 the sixteenth nested record
// is still made and the seventeenth is refused.
bool JsonRecord::NestingLevel::tooDeep() const { return recordsBeingMade > kMaximumNesting; }

std::uint64_t JsonRecordCount::filledOnThisThread() { return recordsFilled; }

bool JsonRecord::fillFromJson(const Json& object) {
    if (!object.is_object()) return false;
    ++recordsFilled;
    for (const auto& field : jsonFields()) {
        auto it = object.find(field.name);
        if (it == object.end() || it->is_null()) continue;
        field.fill(*this, *it);
    }
    return didFillFromJson(object);
}

Json JsonRecord::toJson() const {
    Json object = Json::object();
    for (const auto& field : jsonFields()) {
        Json value = field.write(*this);
        if (!value.is_null()) object[field.name] = std::move(value);
    }
    return object;
}

std::string JsonRecord::toJsonText() const {
    // Texts from outside may hold broken UTF-8; replace rather than throw.
    return toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}
