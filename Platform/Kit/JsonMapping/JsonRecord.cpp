#include "JsonRecord.h"

namespace {
thread_local int recordsBeingMade = 0;
}

JsonRecord::NestingLevel::NestingLevel() { ++recordsBeingMade; }

JsonRecord::NestingLevel::~NestingLevel() { --recordsBeingMade; }

bool JsonRecord::NestingLevel::tooDeep() const { return recordsBeingMade > kMaximumNesting; }

bool JsonRecord::fillFromJson(const Json& object) {
    if (!object.is_object()) return false;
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
