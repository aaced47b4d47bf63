/*
 * Fills a video record from a reply and answers what the screens ask about it. The mapper copies
 * the plain keys by the field table, then didFillFromJson converts the time, builds the nested
 * lists and decides whether the record is kept at all. Follow and payment state, level and player
 * height are computed from the members at each call, so a change made in place counts from the
 * next call on.
 */
#include "DataCenter/Model/ZUVViedoInfo.h"

#include <algorithm>

#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonFields.h"
#include "JsonValue.h"
#include "UIScreen.h"

namespace {

// Play screen bars the player area must leave room for.
constexpr double kTabBarHeight = 49;
constexpr double kNavigationBarHeight = 64;
// Room kept for the video's information under the player, on screens
// taller than 480 points.
constexpr double kInfoAreaHeight = 130;
constexpr double kSmallScreenHeight = 480;
constexpr double kMinimumPlayerHeight = 60;

// The texts of the ready-made comments: each element's "predefinedComment"
// when it is a text with something in it.
std::vector<std::string> predefinedComments(const Json& array) {
    std::vector<std::string> texts;
    for (const auto& element : ZUVReplyList::leading(array, ZUVReplyList::kMostPerPage)) {
        const Json& text = JsonValue::member(element, "predefinedComment");
        // The type test has to come first, because get<std::string>() throws on a value that is
        // not a string. Unusable elements are skipped, so positions here need not match those in
        // the reply.
        if (text.is_string() && !NSNull_m::isNull(text)) texts.push_back(text.get<std::string>());
    }
    return texts;
}

}  // namespace

std::shared_ptr<ZUVViedoInfo> ZUVViedoInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVViedoInfo>(dictionary);
}

const JsonFieldList& ZUVViedoInfo::jsonFields() const {
    // Built once, on the first call, and shared by all records. The language makes that first
    // initialisation safe across threads, which parsing on any thread depends on.
    static const JsonFieldList fields = JsonFields<ZUVViedoInfo>()
                                            .field("vid", &ZUVViedoInfo::vid)
                                            .field("imgUrl", &ZUVViedoInfo::imgUrl)
                                            .field("mp4Url", &ZUVViedoInfo::mp4Url)
                                            .field("descriptionOP", &ZUVViedoInfo::descriptionOP)
                                            .field("des", &ZUVViedoInfo::des)
                                            .field("timelen", &ZUVViedoInfo::timelen)
                                            .field("commentCount", &ZUVViedoInfo::commentCount)
                                            .field("playCount", &ZUVViedoInfo::playCount)
                                            .field("width", &ZUVViedoInfo::width)
                                            .field("height", &ZUVViedoInfo::height)
                                            .field("favorFlag", &ZUVViedoInfo::favorFlag)
                                            .field("favorCount", &ZUVViedoInfo::favorCount)
                                            .field("likeFlag", &ZUVViedoInfo::likeFlag)
                                            .field("likeCount", &ZUVViedoInfo::likeCount)
                                            .field("shareCount", &ZUVViedoInfo::shareCount)
                                            .field("wemediaId", &ZUVViedoInfo::wemediaId)
                                            .field("uid", &ZUVViedoInfo::uid)
                                            .field("userHead", &ZUVViedoInfo::userHead)
                                            .field("userNick", &ZUVViedoInfo::userNick)
                                            .field("userRelation", &ZUVViedoInfo::userRelation)
                                            .field("vipFlag", &ZUVViedoInfo::vipFlag)
                                            .field("type", &ZUVViedoInfo::type)
                                            .field("privateFlag", &ZUVViedoInfo::privateFlag)
                                            .field("downloadFlag", &ZUVViedoInfo::downloadFlag)
                                            .field("price", &ZUVViedoInfo::price)
                                            .field("growValue", &ZUVViedoInfo::growValue)
                                            .field("loop", &ZUVViedoInfo::loop);
    return fields;
}

// Returning false rejects the record, and recordFromDictionary then gives null. The blacklist test
// needs vid, which the mapper has filled by the time this runs.
bool ZUVViedoInfo::didFillFromJson(const Json& object) {
    // A missing date leaves the record's date and display text as they were. Going through setTime
    // keeps the text in step with the date.
    if (auto date = dateFromServerSeconds(JsonValue::member(object, "time"))) setTime(date);
    using ZUVReplyList::kMostPerPage;
    using ZUVReplyList::records;
    // The lists are assigned, not appended to, so filling the same record again replaces their
    // contents.
    commentList = records<ZUVViedoDiscuss>(JsonValue::member(object, "commentList"), kMostPerPage);
    hotCommentList = records<ZUVViedoDiscuss>(JsonValue::member(object, "hotCommentList"), kMostPerPage);
    relatedVideos = records<ZUVViedoInfo>(JsonValue::member(object, "relatedVideos"), kMostPerPage);
    preDefineDiscussList = predefinedComments(JsonValue::member(object, "predefinedComments"));
    labels = records<ZUVVideoLabel>(JsonValue::member(object, "labels"), kMostPerPage);
    // A video the user blocked never reaches a list.
    return !ZUVDataManager::sharedDataManager()->isVideoInBlackList(vid);
}

void ZUVViedoInfo::setTime(std::optional<NSDate> date) {
    time_ = date;
    // The text is made here and stored, so it stays as it was at this moment until setTime is
    // called again.
    stringTime_ = ZUVCommonDefine::stringForPublishShow(date);
}

std::string ZUVViedoInfo::showDescription() const { return NSNull_m::replaceNull(des, ""); }

std::string ZUVViedoInfo::showDescriptionOP() const { return NSNull_m::isNull(descriptionOP) ? des : descriptionOP; }

// Relation 2, a follower whom the user does not follow back, gives false.
bool ZUVViedoInfo::followFlag() const { return userRelation == 1 || userRelation == 3; }

namespace {
bool isSignedInUploader(int64_t uploaderUid) {
    // The login state is asked first, so nobody counts as the uploader while signed out, not even
    // for a uid of 0. The cast matches the unsigned userId(); a uid of -1 becomes the largest
    // 64-bit number and so does not match an ordinary id.
    return ZUVLoginToken::getLoginState() &&
           ZUVDataManager::sharedDataManager()->userId() == static_cast<uint64_t>(uploaderUid);
}
}  // namespace

// A price of 5 plays for the signed-in uploader alone; 0 (free) and -5 (bought) play without
// asking who is signed in.
bool ZUVViedoInfo::canPlay() const { return price <= 0 || isSignedInUploader(uid); }

// Differs from canPlay() only at price 0: a free video can be played but does not count as paid
// for, except for its own uploader.
bool ZUVViedoInfo::hasPayedVideo() const { return price < 0 || isSignedInUploader(uid); }

// Scales the video to the screen's width, then limits the height. On a 375 by 667 screen the cap
// is 667 - 49 - 64 - 130 = 424: a 1280 by 720 video fits at about 211 and keeps that, while a 720
// by 1280 one would need about 667 and gets 424.
double ZUVViedoInfo::heightForVideoPlayView() const {
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Without a usable shape the area is a square as wide as the screen, with neither cap nor
    // minimum applied. This also keeps a width of 0 out of the division below.
    if (width <= 0 || height <= 0) return screen.width;
    float fitted = static_cast<float>(height * screen.width / width);
    // A screen of exactly 480 points counts as small and gives up the bars alone: 480 - 49 - 64 =
    // 367.
    double cap = screen.height - kTabBarHeight - kNavigationBarHeight -
                 (screen.height > kSmallScreenHeight ? kInfoAreaHeight : 0);
    // The minimum is applied last and so wins over the cap. A 1000 by 100 video on a 375 point
    // wide screen fits at 37.5 and gets 60.
    return std::max(std::min(static_cast<double>(fitted), cap), kMinimumPlayerHeight);
}

double ZUVViedoInfo::calculationHeightWithWidth(double cellWidth) const {
    // width and height are the video's own members here. The header calls the argument width too;
    // under that name it would hide the member and spoil the ratio.
    return clampedPictureHeight(width, height, cellWidth);
}

ZUVVipLevelInfo ZUVViedoInfo::vipLevelInfo() const { return getUserVipLevel(growValue); }

UIImagePtr ZUVViedoInfo::imageUserVip() const { return imageUserVipLevel(vipLevelInfo().level); }

std::shared_ptr<ZUVPersonInfo> ZUVViedoInfo::changeToPersonInfo() const {
    // The uploader's relation to the user is not carried over: the new person starts with
    // userRelation 0, whatever this video holds.
    auto person = ZUVPersonInfo::otherInfoUid(uid, userHead, userNick);
    person->growValue = growValue;
    return person;
}
