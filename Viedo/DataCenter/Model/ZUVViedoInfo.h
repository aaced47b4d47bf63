#pragma once
// The one record of a video that every feed, the play screen, search,
// downloads, rewards, uploads and the play history share. Screens pass the
// same object around and change its counts, flags and cached layout in
// place, on the main thread; parsing may run on any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "DataCenter/Model/ZUVVideoLabel.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "NSDate.h"

class ZUVAdInfo;
class ZUVPersonInfo;

class ZUVViedoInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVViedoInfo> create() { return createObject<ZUVViedoInfo>(); }
    bool init() override;

    // The mapper, then the video's own step: its time, comments, hot
    // comments, related videos, ready-made comments and tags. Null for a
    // video on the user's blacklist (callers leave it out of their lists)
    // and for anything but an object.
    static std::shared_ptr<ZUVViedoInfo> recordFromDictionary(const Json& dictionary);

    // Stores the date and its display text.
    void setTime(std::optional<NSDate> date);
    const std::optional<NSDate>& time() const { return time_; }
    const std::string& stringTime() const { return stringTime_; }

    // The description, "" when it is null-like.
    std::string showDescription() const;
    // The title, or the description when the title is null-like.
    std::string showDescriptionOP() const;
    // userRelation 1 (followed) or 3 (mutual).
    bool followFlag() const;
    // Free, bought, or the signed-in uploader's own video.
    bool canPlay() const;
    // Bought, or the signed-in uploader's own video.
    bool hasPayedVideo() const;
    // The player area's height on the play screen, from the main screen's
    // size and the video's shape.
    double heightForVideoPlayView() const;
    // The cover's height in a grid or history cell of width `width`.
    double calculationHeightWithWidth(double width) const;
    ZUVVipLevelInfo vipLevelInfo() const;
    UIImagePtr imageUserVip() const;
    // The uploader as a person record (uid, nick, head, growth value).
    std::shared_ptr<ZUVPersonInfo> changeToPersonInfo() const;

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    int64_t vid = 0;
    std::string imgUrl;
    std::string mp4Url;
    std::string descriptionOP;  // title
    std::string des;            // description
    int64_t timelen = 0;        // seconds
    int64_t commentCount = 0;
    int64_t playCount = 0;
    double width = 0;  // only the ratio of the two counts
    double height = 0;
    bool favorFlag = false;
    int64_t favorCount = 0;
    bool likeFlag = false;
    int64_t likeCount = 0;
    int64_t shareCount = 0;
    int64_t wemediaId = 0;
    int64_t uid = 0;  // uploader
    std::string userHead;
    std::string userNick;
    int32_t userRelation = 0;  // 0 none, 1 followed, 2 follower, 3 mutual
    bool vipFlag = false;
    uint64_t type = 0;
    std::vector<std::shared_ptr<ZUVViedoDiscuss>> commentList;
    std::vector<std::shared_ptr<ZUVViedoDiscuss>> hotCommentList;
    std::vector<std::shared_ptr<ZUVViedoInfo>> relatedVideos;
    bool privateFlag = false;
    bool downloadFlag = true;
    // Above 0 costs coins, 0 is free, below 0 the signed-in user bought it.
    int64_t price = 0;
    int32_t growValue = 0;  // the uploader's
    bool loop = false;
    std::vector<std::shared_ptr<ZUVVideoLabel>> labels;
    // Ready-made comment texts (reply key "predefinedComments").
    std::vector<std::string> preDefineDiscussList;

    // Screen state and cached layout, kept on the shared record.
    bool favorIng = false;
    bool likeIng = false;
    bool followBecauseOneClick = false;
    bool followIng = false;
    double heightRealForCell = 0;
    std::string textShowDesc;
    double heightRealForDesc = 0;
    double heightRealForImage = 0;
    std::shared_ptr<ZUVAdInfo> adInfo;
    bool newestAlphaVideoDesc = false;
    bool cannotContinuePlayback = false;

private:
    std::optional<NSDate> time_;
    std::string stringTime_;
};
