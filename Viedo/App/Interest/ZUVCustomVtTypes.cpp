/*
 * Turns one category of the reply into a record through a table of JSON keys and the members they
 * fill. The tick isn't in the table, so mapping leaves it alone.
 */
#include "App/Interest/ZUVCustomVtTypes.h"

#include "JsonFields.h"

std::shared_ptr<ZUVCustomVtTypes> ZUVCustomVtTypes::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVCustomVtTypes>(dictionary);
}

const JsonFieldList& ZUVCustomVtTypes::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVCustomVtTypes>()
                                            .field("vtid", &ZUVCustomVtTypes::vtid)
                                            .field("name", &ZUVCustomVtTypes::name)
                                            .field("imgUrl", &ZUVCustomVtTypes::imgUrl);
    return fields;
}
