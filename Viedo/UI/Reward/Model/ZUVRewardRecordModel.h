#pragma once
// One entry of a user's reward history ("GetUserRewardHistory"): the
// person fields (the list shows head, nick and biAmount, the coins of this
// reward), when it was given and the video it went to.
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"

class ZUVViedoInfo;

class ZUVRewardRecordModel : public ZUVPersonInfo {
public:
    static std::shared_ptr<ZUVRewardRecordModel> create() { return createObject<ZUVRewardRecordModel>(); }

    const JsonFieldList& jsonFields() const override;
    // Refuses an entry whose "video" is there but is no object: a broken
    // entry is left out of the history rather than shown without its video.
    bool didFillFromJson(const Json& object) override;

    // The reward's time: always `time`. The reply's own "rewardTime" is kept
    // but never shown.
    const std::string& rewardTime() const { return time; }
    const std::string& storedRewardTime() const { return rewardTime_; }

    // As the server sends it.
    std::string time;
    std::shared_ptr<ZUVViedoInfo> video;

private:
    std::string rewardTime_;
};
