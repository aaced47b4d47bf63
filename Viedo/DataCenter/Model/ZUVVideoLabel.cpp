/*
 * Ties the two reply keys of a tag to the members the mapper fills.
 */
#include "DataCenter/Model/ZUVVideoLabel.h"

#include "JsonFields.h"

const JsonFieldList& ZUVVideoLabel::jsonFields() const {
    static const JsonFieldList fields =
        JsonFields<ZUVVideoLabel>().field("label", &ZUVVideoLabel::label).field("label_id", &ZUVVideoLabel::label_id);
    return fields;
}
