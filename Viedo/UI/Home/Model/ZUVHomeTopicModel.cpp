/*
 * Turns a JSON topic into a record: the table in jsonFields maps the plain fields, and
 * didFillFromJson adds the topic's videos, limited by ZUVReplyList::kMostPerPage.
 */
#include "UI/Home/Model/ZUVHomeTopicModel.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonFields.h"
#include "JsonValue.h"

std::shared_ptr<ZUVHomeTopicModel> ZUVHomeTopicModel::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVHomeTopicModel>(dictionary);
}

const JsonFieldList& ZUVHomeTopicModel::jsonFields() const {
    // Built on the first call and shared by all topic records, which works because the table is
    // made from member pointers and not from one record's values.
    static const JsonFieldList fields = JsonFields<ZUVHomeTopicModel>()
                                            .field("tid", &ZUVHomeTopicModel::tid)
                                            .field("imgUrl", &ZUVHomeTopicModel::imgUrl)
                                            .field("name", &ZUVHomeTopicModel::name)
                                            .field("bangFlag", &ZUVHomeTopicModel::bangFlag)
                                            .field("imgHasText", &ZUVHomeTopicModel::imgHasText)
                                            .field("bigImgUrl", &ZUVHomeTopicModel::bigImgUrl)
                                            .field("des", &ZUVHomeTopicModel::des);
    return fields;
}

bool ZUVHomeTopicModel::didFillFromJson(const Json& object) {
    // The list is replaced, not appended to, so a record filled twice keeps only the newer videos.
    vinfoList =
        ZUVReplyList::records<ZUVViedoInfo>(JsonValue::member(object, "vinfoList"), ZUVReplyList::kMostPerPage);
    return true;
}
