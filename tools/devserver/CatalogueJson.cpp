/*
 * Builds the JSON dictionaries for catalogue records as one viewer sees them, reading the records,
 * counts and relations from the catalogue and the picture and clip addresses from the links. The
 * larger dictionaries are made of the smaller ones: a topic gathers its videos and hands them to
 * the list builder, which calls the single-video builder for each. Nothing is cached or changed
 * here, so a dictionary shows the catalogue as it was during the call. A person who cannot be
 * found does not stop a reply: the name becomes empty and the numbers 0.
 */
#include "CatalogueJson.h"

#include <algorithm>

#include "SamplePictures.h"

// Size and length come from the sample clip behind the video, the counts from the video's own
// record, except the comment count, which the catalogue is asked for.
Json CatalogueJson::video(const CatalogueVideo& video) const {
    const SampleClip& clip = catalogue_.clipOf(video);
    const CataloguePerson* uploader = catalogue_.person(video.uploader);
    Json labels = Json::array();
    // Starting from an empty array keeps "labels" a list even for a video that has none.
    for (const auto& label : video.labels) labels.push_back({{"label", label.text}, {"label_id", label.id}});
    // A video the viewer bought shows what it cost as a negative price.
    const int64_t price = catalogue_.bought(viewer_, video.vid) ? -video.price : video.price;
    // With a price of 30, a viewer who bought the video gets -30 and others get 30; a free video
    // gives 0 either way. Flags go out as the numbers 1 and 0, not as booleans.
    return {
        {"vid", video.vid},
        {"descriptionOP", video.title},
        {"des", video.description},
        {"imgUrl", links_.cover(video.vid)},
        {"mp4Url", links_.video(video.vid)},
        {"time", video.time},
        {"timelen", clip.seconds},
        {"width", clip.width},
        {"height", clip.height},
        {"playCount", video.playCount},
        {"likeCount", video.likeCount},
        {"favorCount", video.favorCount},
        {"commentCount", catalogue_.commentCount(video.vid)},
        {"shareCount", video.shareCount},
        {"likeFlag", catalogue_.likes(viewer_, video.vid) ? 1 : 0},
        {"favorFlag", catalogue_.favours(viewer_, video.vid) ? 1 : 0},
        {"privateFlag", video.isPrivate ? 1 : 0},
        {"downloadFlag", video.downloadable ? 1 : 0},
        {"loop", 0},
        {"uid", video.uploader},
        {"userNick", uploader ? uploader->nick : ""},
        {"userHead", head(video.uploader)},
        {"userRelation", catalogue_.relation(viewer_, video.uploader)},
        {"vipFlag", uploader && uploader->vip ? 1 : 0},
        {"growValue", uploader ? uploader->growValue : 0},
        {"wemediaId", 0},
        {"type", 0},
        {"price", price},
        {"labels", std::move(labels)},
    };
}

// Keeps the order of the list and gives an empty array for an empty one. Entries are dereferenced
// unchecked, so callers must leave out null pointers.
Json CatalogueJson::videos(const std::vector<const CatalogueVideo*>& list) const {
    Json array = Json::array();
    for (const CatalogueVideo* entry : list) array.push_back(video(*entry));
    return array;
}

// The totals are summed anew on each call from the uploads the catalogue lists for this viewer:
// two uploads with 10 and 5 plays give a "playCountAll" of 15.
Json CatalogueJson::person(const CataloguePerson& person) const {
    int64_t plays = 0, likes = 0, favours = 0;
    auto uploads = catalogue_.videosOf(person.uid, viewer_);
    for (const CatalogueVideo* video : uploads) {
        plays += video->playCount;
        likes += video->likeCount;
        favours += video->favorCount;
    }
    // "videoCount" and the three totals rest on the same upload list, so they agree with each
    // other. "favorCountAll" adds up the favours on those uploads, whereas "favorCount" is asked
    // of the catalogue by uid. The sign is sent under two keys.
    return {
        {"uid", person.uid},
        {"nick", person.nick},
        {"head", head(person.uid)},
        {"backImgUrl", backImage(person)},
        {"gender", person.gender},
        {"vipFlag", person.vip ? 1 : 0},
        {"type", 0},
        {"sign", person.sign},
        {"des", person.sign},
        {"state", 0},
        {"growValue", person.growValue},
        {"userRelation", catalogue_.relation(viewer_, person.uid)},
        {"videoCount", uploads.size()},
        {"playCountAll", plays},
        {"likeCountAll", likes},
        {"favorCountAll", favours},
        {"favorCount", catalogue_.favouriteCount(person.uid)},
        {"followCount", catalogue_.followCount(person.uid)},
        {"fansCount", catalogue_.fansCount(person.uid)},
    };
}

// A deleted comment still goes out with its content and is marked only by a state of -1.
Json CatalogueJson::comment(const CatalogueComment& comment) const {
    const CataloguePerson* author = catalogue_.person(comment.uid);
    Json json = {
        {"cid", comment.cid},
        {"uid", comment.uid},
        {"nick", author ? author->nick : ""},
        {"head", head(comment.uid)},
        {"content", comment.content},
        {"vipFlag", author && author->vip ? 1 : 0},
        {"type", 0},
        {"likeCount", comment.likeCount},
        {"likeFlag", catalogue_.likesComment(viewer_, comment.cid) ? 1 : 0},
        {"state", comment.deleted ? -1 : 0},
        {"growValue", author ? author->growValue : 0},
        {"time", comment.time},
        {"parentId", comment.parentId},
    };
    // A parentId of 0 means the comment answers no other. "parentInfo" is then absent, as it is
    // when the parent cannot be found. Only the direct parent is described, so a long chain of
    // answers does not nest.
    if (const CatalogueComment* parent = comment.parentId ? catalogue_.comment(comment.parentId) : nullptr) {
        const CataloguePerson* parentAuthor = catalogue_.person(parent->uid);
        json["parentInfo"] = {{"puid", parent->uid},
                              {"pContent", parent->content},
                              {"pnick", parentAuthor ? parentAuthor->nick : ""},
                              {"ptype", 0},
                              {"pstate", parent->deleted ? -1 : 0}};
    }
    return json;
}

Json CatalogueJson::category(const CatalogueCategory& category) const {
    return {{"vtid", category.vtid},
            {"name", category.name},
            {"imgUrl", categoryPicture(category)},
            {"hotFlagTime", category.hotFlagTime},
            {"newFlagTime", category.newFlagTime}};
}

// Ids the catalogue no longer resolves are skipped and do not use up a place: with ids 5, 6 and 7,
// where 6 is unknown, a videoCount of 2 shows 5 and 7.
Json CatalogueJson::topic(const CatalogueTopic& topic, std::size_t videoCount) const {
    std::vector<const CatalogueVideo*> shown;
    for (int64_t vid : topic.vids) {
        // Checked before the lookup, so a videoCount of 0 gives an empty list.
        if (shown.size() >= videoCount) break;
        if (const CatalogueVideo* video = catalogue_.video(vid)) shown.push_back(video);
    }
    return {{"tid", topic.tid},
            {"name", topic.name},
            {"imgUrl", topicPicture(topic)},
            {"bigImgUrl", topicPicture(topic)},
            {"des", topic.description},
            {"bangFlag", 0},
            {"imgHasText", 0},
            {"vinfoList", videos(shown)}};
}

Json CatalogueJson::rollItem(const CatalogueVideo& video) const {
    const SampleClip& clip = catalogue_.clipOf(video);
    return {{"type", 2},
            {"vid", video.vid},
            {"imgUrl", links_.cover(video.vid)},
            {"mp4Url", links_.video(video.vid)},
            {"desc", video.title},
            {"width", clip.width},
            {"height", clip.height},
            {"bangFlag", 0},
            {"y", 0}};
}

// Carries the topic's name as both "name" and "desc", and has no clip link or size, unlike the
// video item.
Json CatalogueJson::rollItem(const CatalogueTopic& topic) const {
    return {{"type", 1},         {"tid", topic.tid}, {"name", topic.name}, {"imgUrl", topicPicture(topic)},
            {"desc", topic.name}, {"bangFlag", 0},    {"y", 0}};
}

Json CatalogueJson::rankList(const CatalogueRankList& list) const { return {{"bid", list.bid}, {"name", list.name}}; }

// An unknown uid also gets an avatar link, so callers need not check that the person exists.
std::string CatalogueJson::head(int64_t uid) const {
    const CataloguePerson* person = catalogue_.person(uid);
    return person && !person->head.empty() ? person->head : links_.avatar(uid);
}

std::string CatalogueJson::backImage(const CataloguePerson& person) const {
    if (!person.backImage.empty()) return person.backImage;
    // C++ gives a remainder the sign of the dividend, so the count is added and the remainder
    // taken again to keep the index from 0 to count - 1 even for a negative uid. The picture names
    // start at 1: if there were 8 backgrounds, uid 19 would give index 3 and "background-4".
    const auto index = (person.uid % SamplePictures::kProfileBackgrounds + SamplePictures::kProfileBackgrounds) %
                       SamplePictures::kProfileBackgrounds;
    return links_.drawn("background-" + std::to_string(index + 1));
}

// Empty for a topic without videos. The first id is used without looking it up, so the picture can
// belong to a video that the topic's list skips.
std::string CatalogueJson::topicPicture(const CatalogueTopic& topic) const {
    return topic.vids.empty() ? std::string() : links_.cover(topic.vids.front());
}

// The picture follows the category's position, not its vtid: the third category gets "category-3",
// and reordering the categories changes their pictures. A vtid that is not in the catalogue gives
// an empty string.
std::string CatalogueJson::categoryPicture(const CatalogueCategory& category) const {
    const auto& categories = catalogue_.categories();
    for (std::size_t index = 0; index < categories.size(); ++index)
        if (categories[index].vtid == category.vtid) return links_.drawn("category-" + std::to_string(index + 1));
    return {};
}
