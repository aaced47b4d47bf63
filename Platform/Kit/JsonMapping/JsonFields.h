#pragma once
// Builds a record's field list from its members (see JsonRecord.h). The
// member's type picks the conversion (see JsonFieldCoding.h); a type the
// mapper cannot convert does not compile.
#include <string>
#include <type_traits>
#include <utility>

#include "JsonFieldCoding.h"
#include "JsonRecord.h"

template <class Record>
class JsonFields {
public:
    JsonFields() = default;
    // Starts from the fields of a base record class.
    explicit JsonFields(const JsonFieldList& inherited) : fields_(inherited) {}

    // The member (of Record or of one of its bases) under its reply key.
    template <class Member, class Owner>
    JsonFields& field(std::string name, Member Owner::*member) {
        static_assert(std::is_base_of_v<JsonRecord, Record>, "a record derives from JsonRecord");
        static_assert(std::is_base_of_v<Owner, Record>, "the member belongs to the record");
        fields_.push_back(JsonField{
            std::move(name),
            [member](JsonRecord& record, const Json& value) {
                JsonFieldCoding::read(value, static_cast<Record&>(record).*member);
            },
            [member](const JsonRecord& record) {
                return JsonFieldCoding::write(static_cast<const Record&>(record).*member);
            }});
        return *this;
    }

    operator JsonFieldList() const { return fields_; }

private:
    JsonFieldList fields_;
};
