#pragma once
// A person the server suggests following ("GetRecommendUserList"): who
// they are, their newest videos and their coloured tags, plus what only the
// client keeps: the follow marks of the suggested-user row and where the
// row's video strip was scrolled to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVLabelTagInfo;
class ZUVViedoInfo;

class ZUVNewestPersonInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVNewestPersonInfo> create() { return createObject<ZUVNewestPersonInfo>(); }
    // The mapper, then the videos and tags: each video carries the person's
    // nick; videos and tags the parsers refuse (a blocked video, anything
    // but an object) are left out. Null for anything but an object.
    static std::shared_ptr<ZUVNewestPersonInfo> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    // userRelation 1 (followed) or 3 (mutual).
    bool followFlag() const { return userRelation == 1 || userRelation == 3; }
    // A follow: 0 becomes 1, 2 becomes 3, others stay.
    void relationAfterFollow();
    // A failed follow taken back: 1 becomes 0, 3 becomes 2, others stay.
    void relationAfterFollowRollback();

    int64_t uid = 0;
    std::string head;
    std::string nick;
    bool vipFlag = false;
    uint64_t type = 0;
    int32_t userRelation = 0;  // 0 none, 1 followed, 2 follower, 3 mutual
    std::string des;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videoList;
    std::vector<std::shared_ptr<ZUVLabelTagInfo>> labelList;

    // Client only.
    bool followBecauseOneClick = false;
    bool followIng = false;
    double offsetX = 0;
};
