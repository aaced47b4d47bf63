#pragma once
// A record filled from a JSON object by the names of its fields, and
// written back as JSON from the same declaration. A record class derives
// from NSObject (for create()) and from JsonRecord, and declares its fields
// once, by the reply's key names (see JsonFields.h):
//
//   const JsonFieldList& ZUVVideoLabel::jsonFields() const {
//       static const JsonFieldList fields = JsonFields<ZUVVideoLabel>()
//           .field("label", &ZUVVideoLabel::label)
//           .field("label_id", &ZUVVideoLabel::label_id);
//       return fields;
//   }
//
// Filling is lenient, as server data must be: numbers are read from texts
// and texts from numbers, a missing key or a null keeps the field's default,
// a value of a type the field cannot take is skipped, and nothing throws.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"

class JsonRecord;

struct JsonField {
    std::string name;
    // Stores a non-null value into the field when it can be read as its type.
    std::function<void(JsonRecord& record, const Json& value)> fill;
    // The field as JSON; null leaves the key out.
    std::function<Json(const JsonRecord& record)> write;
};
using JsonFieldList = std::vector<JsonField>;

class JsonRecord {
public:
    virtual ~JsonRecord() = default;

    virtual const JsonFieldList& jsonFields() const = 0;
    // The record's own parsing step, run after its fields were filled from
    // `object` (sub-lists, dates from seconds, derived fields). False refuses
    // the record: recordFromJson then answers null.
    virtual bool didFillFromJson(const Json& object) {
        (void)object;
        return true;
    }

    // Fills the declared fields from a JSON object, then runs the parsing
    // step. Anything but an object fills nothing and answers false.
    bool fillFromJson(const Json& object);
    // The declared fields as a JSON object.
    Json toJson() const;
    // The same as compact JSON text.
    std::string toJsonText() const;

    // Records made inside the parsing step of another (a video's related
    // videos) count as one level deeper; beyond this many levels no record
    // is made, so no reply can drive the parsers into endless recursion.
    static constexpr int kMaximumNesting = 16;

    // A plain new T filled from `json`; null for anything but an object,
    // for a record its parsing step refuses and for one nested too deeply.
    template <class T>
    static std::shared_ptr<T> recordFromJson(const Json& json) {
        if (!json.is_object()) return nullptr;
        NestingLevel level;
        if (level.tooDeep()) return nullptr;
        auto record = T::create();
        if (!record || !record->fillFromJson(json)) return nullptr;
        return record;
    }

    // One record per element of a JSON array, in order; elements that give
    // no record are left out. Empty for anything but an array.
    template <class T>
    static std::vector<std::shared_ptr<T>> recordsFromJsonArray(const Json& json) {
        std::vector<std::shared_ptr<T>> records;
        if (!json.is_array()) return records;
        for (const auto& element : json) {
            if (auto record = recordFromJson<T>(element)) records.push_back(std::move(record));
        }
        return records;
    }

private:
    // Counts the records being made on this thread while it lives.
    class NestingLevel {
    public:
        NestingLevel();
        ~NestingLevel();
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;
        bool tooDeep() const;
    };
};
