/*
 * Extends the person's JSON fields with those of a reward record and vets each entry.
 */
#include "UI/Reward/Model/ZUVRewardRecordModel.h"

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonFields.h"

const JsonFieldList& ZUVRewardRecordModel::jsonFields() const {
    // Starts from the parent's list, so the person keys are kept.
    static const JsonFieldList fields = JsonFields<ZUVRewardRecordModel>(ZUVPersonInfo::jsonFields())
                                            .field("time", &ZUVRewardRecordModel::time)
                                            .field("video", &ZUVRewardRecordModel::video)
                                            .field("rewardTime", &ZUVRewardRecordModel::rewardTime_);
    return fields;
}

// The parent's refusal stands. A missing or null "video" is accepted, so readers of `video` must
// allow for null.
bool ZUVRewardRecordModel::didFillFromJson(const Json& object) {
    if (!ZUVPersonInfo::didFillFromJson(object)) return false;
    auto it = object.find("video");
    return it == object.end() || it->is_null() || it->is_object();
}
