// What the actions changed in the catalogue, kept over a server restart:
// the accounts, the comments written since the content was made, and each
// viewer's likes, favourites, follows, coins, purchases and reports, and the videos
// accounts published (their files stay in the uploads folder). Restoring
// replays the changes through the same calls the actions use, so the counts
// they keep come out as they were.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "Catalogue.h"
#include "JsonValue.h"

namespace {

// Limits on what a saved file may hold, so a damaged one cannot blow up a start.
constexpr std::size_t kMostSavedEntries = 100000;

// Keys are the owner ids as text, because a JSON object takes only strings as keys. Owners whose
// set has become empty are left out: {7: {3, 5}, 9: {}} is saved as {"7": [3, 5]}. After a
// restore, an owner without a key therefore has an empty set.
Json savedSets(const std::map<int64_t, std::set<int64_t>>& sets) {
    Json saved = Json::object();
    for (const auto& [owner, members] : sets)
        if (!members.empty()) saved[std::to_string(owner)] = Json(members);
    return saved;
}

// Same shape as savedSets, but each array keeps the order of the vector. A set would come out
// sorted by id, so the order in which favourites were made has to be saved on its own.
Json savedOrder(const std::map<int64_t, std::vector<int64_t>>& lists) {
    Json saved = Json::object();
    for (const auto& [owner, members] : lists)
        if (!members.empty()) saved[std::to_string(owner)] = Json(members);
    return saved;
}

// Calls `apply(owner, member)` for every pair a saved map of sets holds.
template <typename Apply>
void forEachSavedPair(const Json& saved, Apply apply) {
    // Anything but an object gives no pairs, so a state without this part leaves the catalogue as
    // it was.
    if (!saved.is_object()) return;
    std::size_t seen = 0;
    for (const auto& [owner, members] : saved.items()) {
        if (!members.is_array()) continue;
        for (const Json& member : members) {
            // The count runs over all owners together, and the pairs before the limit stay
            // applied. With two owners of 60000 members each, the first is restored whole and the
            // second stops after 40000.
            if (++seen > kMostSavedEntries) return;
            // The owner is a key written by std::to_string and needs reading from text, while the
            // member was saved as a number. Neither is checked here, so `apply` must cope with any
            // id.
            apply(JsonValue::integerFromText(owner), JsonValue::integerValue(member));
        }
    }
}

// Every entry is written, even one with three empty texts, unlike the empty sets that savedSets
// leaves out.
Json savedDeliveryAddresses(const std::map<int64_t, CatalogueDeliveryAddress>& addresses) {
    Json saved = Json::object();
    for (const auto& [uid, entry] : addresses)
        saved[std::to_string(uid)] = {
            {"address", entry.address}, {"linkPhone", entry.linkPhone}, {"linkMan", entry.linkMan}};
    return saved;
}

// The keys must match those restoredAccount reads. A field of the account that is not listed in
// both functions does not survive a restart.
Json savedAccount(const CataloguePerson& account) {
    return {{"uid", account.uid},       {"nick", account.nick},   {"sign", account.sign},
            {"gender", account.gender}, {"type", account.type},   {"phone", account.phone},
            {"head", account.head},     {"growValue", account.growValue}, {"vip", account.vip}};
}

// Reverses savedAccount, field by field. It checks nothing itself: restore() decides by the uid
// whether the result may be added.
CataloguePerson restoredAccount(const Json& saved) {
    CataloguePerson account;
    account.uid = JsonValue::integerValue(JsonValue::member(saved, "uid"));
    account.nick = JsonValue::stringValue(JsonValue::member(saved, "nick"));
    account.sign = JsonValue::stringValue(JsonValue::member(saved, "sign"));
    account.gender = JsonValue::integerValue(JsonValue::member(saved, "gender"));
    account.type = JsonValue::integerValue(JsonValue::member(saved, "type"));
    account.phone = JsonValue::stringValue(JsonValue::member(saved, "phone"));
    account.head = JsonValue::stringValue(JsonValue::member(saved, "head"));
    account.growValue = JsonValue::integerValue(JsonValue::member(saved, "growValue"));
    account.vip = JsonValue::boolValue(JsonValue::member(saved, "vip"));
    return account;
}

Json savedPublishedVideo(const CatalogueVideo& video) {
    // The caller must pass a video that has an upload, since the optional is read without a test;
    // saved() filters for this.
    const CatalogueUpload& upload = *video.upload;
    // The upload and its shape are flattened into one object, and only the paths of the files are
    // stored. restoredPublishedVideo takes the same keys apart again, so both lists of keys change
    // together.
    return {{"vid", video.vid},
            {"title", video.title},
            {"description", video.description},
            {"uploader", video.uploader},
            {"category", video.category},
            {"programme", video.programme},
            {"time", video.time},
            {"private", video.isPrivate},
            {"videoFile", upload.videoFile},
            {"coverFile", upload.coverFile},
            {"bytes", upload.bytes},
            {"width", upload.shape.width},
            {"height", upload.shape.height},
            {"seconds", upload.shape.seconds},
            {"rotated", upload.shape.rotated}};
}

// The error_code overload reports a path that cannot be examined as false, where the plain one
// would throw and break off the start.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// A published video whose files are still there; none otherwise.
std::optional<CatalogueVideo> restoredPublishedVideo(const Json& saved) {
    CatalogueUpload upload;
    upload.videoFile = JsonValue::stringValue(JsonValue::member(saved, "videoFile"));
    upload.coverFile = JsonValue::stringValue(JsonValue::member(saved, "coverFile"));
    // Both files are needed, so a video that lost only its cover is dropped too. As saved() writes
    // only videos the catalogue holds, the dropped entry is gone from the next saved state as
    // well.
    if (!isRegularFile(upload.videoFile) || !isRegularFile(upload.coverFile)) return std::nullopt;
    // Clamped before the cast: a saved -1 would otherwise turn into 18446744073709551615 as an
    // unsigned number.
    upload.bytes = static_cast<std::uint64_t>(std::max<int64_t>(0, JsonValue::integerValue(JsonValue::member(saved, "bytes"))));
    upload.shape.width = static_cast<int>(JsonValue::integerValue(JsonValue::member(saved, "width")));
    upload.shape.height = static_cast<int>(JsonValue::integerValue(JsonValue::member(saved, "height")));
    upload.shape.seconds = static_cast<int>(JsonValue::integerValue(JsonValue::member(saved, "seconds")));
    upload.shape.rotated = JsonValue::boolValue(JsonValue::member(saved, "rotated"));
    CatalogueVideo video;
    video.vid = JsonValue::integerValue(JsonValue::member(saved, "vid"));
    video.title = JsonValue::stringValue(JsonValue::member(saved, "title"));
    video.description = JsonValue::stringValue(JsonValue::member(saved, "description"));
    video.uploader = JsonValue::integerValue(JsonValue::member(saved, "uploader"));
    video.category = JsonValue::integerValue(JsonValue::member(saved, "category"));
    video.programme = JsonValue::integerValue(JsonValue::member(saved, "programme"));
    video.time = JsonValue::integerValue(JsonValue::member(saved, "time"));
    video.isPrivate = JsonValue::boolValue(JsonValue::member(saved, "private"));
    // Having an upload is what marks a video as published: saved() writes only such videos, and a
    // category's batch puts them first.
    video.upload = std::move(upload);
    return video;
}

// Gives the list by reference, or a shared empty array when it is no array or too long, so callers
// can loop over the result without a test. Unlike forEachSavedPair, which keeps the pairs up to
// the limit, an overlong list is dropped whole: 100000 entries pass, 100001 give none. The
// reference must not outlive `saved`.
const Json& savedList(const Json& saved, std::string_view key) {
    static const Json empty = Json::array();
    const Json& list = JsonValue::member(saved, key);
    return list.is_array() && list.size() <= kMostSavedEntries ? list : empty;
}

}  // namespace

// Each key written here is read by restore() under the same name, so a new part needs a line in
// both. The state is built whole each time, not as a list of changes since the last save.
Json Catalogue::saved() const {
    Json accounts = Json::array();
    for (const auto& [uid, account] : accounts_) accounts.push_back(savedAccount(account));
    Json added = Json::array();
    Json deleted = Json::array();
    for (const auto& comment : comments_) {
        // Noted for the content's own comments too, as their deletion is all that has to be
        // remembered of them. With firstAddedCommentId_ at 500, a deleted comment 20 goes only
        // into this list, while a deleted comment 501 goes into both: restore() writes it again
        // and then marks it, so that replies to it still find it.
        if (comment.deleted) deleted.push_back(comment.cid);
        if (comment.cid < firstAddedCommentId_) continue;
        added.push_back({{"cid", comment.cid},
                         {"vid", comment.vid},
                         {"uid", comment.uid},
                         {"content", comment.content},
                         {"time", comment.time},
                         {"parentId", comment.parentId}});
    }
    Json coins = Json::object();
    for (const auto& [viewer, balance] : coins_) coins[std::to_string(viewer)] = balance;
    Json downloads = Json::object();
    // Each pair becomes an array of two numbers, and restore() skips an entry of any other length.
    for (const auto& [viewer, count] : downloads_) downloads[std::to_string(viewer)] = {count.first, count.second};
    Json published = Json::array();
    // Videos without an upload are not saved, so whatever makes them has to make them again at
    // each start, under the same ids.
    for (const auto& video : videos_)
        if (video.upload) published.push_back(savedPublishedVideo(video));
    return {{"accounts", std::move(accounts)},
            {"published", std::move(published)},
            {"comments", std::move(added)},
            {"commentLikes", savedSets(commentLikes_)},
            {"deletedComments", std::move(deleted)},
            {"likes", savedSets(likes_)},
            {"favours", savedSets(favours_)},
            {"favourOrder", savedOrder(favourOrder_)},
            {"follows", savedSets(follows_)},
            {"coins", std::move(coins)},
            {"purchases", savedSets(purchases_)},
            {"anchorFollows", savedSets(anchorFollows_)},
            {"downloads", std::move(downloads)},
            {"reports", savedSets(reports_)},
            {"deliveryAddresses", savedDeliveryAddresses(deliveryAddresses_)},
            {"removedVideos", removedVideos_},
            {"rewards", savedRewards()},
            {"goldExchanges", savedGoldExchanges()},
            {"lottery", lottery_->saved()}};
}

// Replays the saved parts onto a newly made catalogue. The order matters: accounts and videos must
// exist before anything that names them, and videos are removed only after the likes, favourites
// and purchases are back. A state that is no object, as on a first start, changes nothing.
void Catalogue::restore(const Json& saved) {
    if (!saved.is_object()) return;
    lottery_->restore(JsonValue::member(saved, "lottery"));
    // The flag is up only while accounts are added; everything replayed after them runs with it
    // down.
    restoring_ = true;
    for (const Json& account : savedList(saved, "accounts")) {
        CataloguePerson restored = restoredAccount(account);
        // Uid 0 stands for a visitor, so only positive ids are accounts. An id already in the
        // catalogue is left as it is, which also means the first of two saved entries with one uid
        // wins.
        if (restored.uid > 0 && !person(restored.uid)) addAccount(std::move(restored));
    }
    restoring_ = false;
    // Published videos before what viewers did with them.
    for (const Json& entry : savedList(saved, "published")) {
        auto restored = restoredPublishedVideo(entry);
        // An entry is passed over when its files are gone, its vid is not positive, or the vid is
        // already taken, so a repeated entry adds nothing.
        if (restored && restored->vid > 0 && !video(restored->vid)) addVideo(std::move(*restored));
    }
    // Comments come back under their own ids, in the order they were written.
    for (const Json& comment : savedList(saved, "comments")) {
        const int64_t cid = JsonValue::integerValue(JsonValue::member(comment, "cid"));
        // Ids below the counter are already used, by the content or by an entry just restored.
        // Setting the counter to the saved id makes addComment give out exactly that id. With the
        // counter at 500 and saved ids 500, 503 and 502, the first two are added, and 502 is
        // skipped because the counter has passed it.
        if (cid < nextCommentId_) continue;
        nextCommentId_ = cid;
        addComment(JsonValue::integerValue(JsonValue::member(comment, "vid")),
                   JsonValue::integerValue(JsonValue::member(comment, "uid")),
                   JsonValue::stringValue(JsonValue::member(comment, "content")),
                   JsonValue::integerValue(JsonValue::member(comment, "parentId")),
                   JsonValue::integerValue(JsonValue::member(comment, "time")));
    }
    // Likes of a comment count only while it is up: liked first, then taken down.
    forEachSavedPair(JsonValue::member(saved, "commentLikes"),
                     [this](int64_t viewer, int64_t cid) { setCommentLike(viewer, cid, true); });
    for (const Json& deleted : savedList(saved, "deletedComments")) {
        const int64_t cid = JsonValue::integerValue(deleted);
        // The flag is set directly because deleteComment wants the author as the viewer, and the
        // saved list holds only comment ids. An id that matches no comment is ignored.
        auto found = std::find_if(comments_.begin(), comments_.end(),
                                  [&](const CatalogueComment& comment) { return comment.cid == cid; });
        if (found != comments_.end()) found->deleted = true;
    }
    forEachSavedPair(JsonValue::member(saved, "likes"),
                     [this](int64_t viewer, int64_t vid) { setLike(viewer, vid, true); });
    // In the order they were made first (the list the favourites page
    // shows), then any the order does not name.
    forEachSavedPair(JsonValue::member(saved, "favourOrder"),
                     [this](int64_t viewer, int64_t vid) { setFavour(viewer, vid, true); });
    // Pairs already set from the order come round again here, so setFavour has to take a repeat
    // without moving or counting it twice.
    forEachSavedPair(JsonValue::member(saved, "favours"),
                     [this](int64_t viewer, int64_t vid) { setFavour(viewer, vid, true); });
    // Follows are kept whole: the content's own ones may have been undone.
    if (JsonValue::member(saved, "follows").is_object()) {
        // Cleared only when the state holds follows, so a state without them keeps the content's
        // own. If the content lets 7 follow 3 and 7 has undone it, savedSets wrote no key for 7,
        // and clearing is what keeps that follow from returning.
        follows_.clear();
        forEachSavedPair(JsonValue::member(saved, "follows"),
                         [this](int64_t follower, int64_t uid) { follows_[follower].insert(uid); });
    }
    // An object over the limit is skipped whole, not cut short. The balances are those left after
    // the purchases, so replaying the purchases below must not charge for them again.
    if (const Json& coins = JsonValue::member(saved, "coins"); coins.is_object() && coins.size() <= kMostSavedEntries)
        for (const auto& [viewer, balance] : coins.items())
            setCoins(JsonValue::integerFromText(viewer), JsonValue::integerValue(balance));
    forEachSavedPair(JsonValue::member(saved, "purchases"),
                     [this](int64_t viewer, int64_t vid) { setBought(viewer, vid); });
    forEachSavedPair(JsonValue::member(saved, "anchorFollows"),
                     [this](int64_t viewer, int64_t memberid) { setAnchorFollow(viewer, memberid, true); });
    // Kept even for a video not made yet (the development account's own,
    // made once the phone is named), so it never comes back.
    for (const Json& removed : savedList(saved, "removedVideos")) {
        const int64_t vid = JsonValue::integerValue(removed);
        // False means that no video was taken down under this id. The id is then noted here, where
        // addStarterVideos looks before it makes a video.
        if (!removeVideo(vid)) removedVideos_.push_back(vid);
    }
    if (const Json& downloads = JsonValue::member(saved, "downloads");
        downloads.is_object() && downloads.size() <= kMostSavedEntries)
        for (const auto& [viewer, count] : downloads.items()) {
            // The length is tested first because reading past the end of a const JSON array is
            // undefined.
            if (!count.is_array() || count.size() != 2) continue;
            const int64_t uid = JsonValue::integerFromText(viewer);
            const int64_t used = JsonValue::integerValue(count[1]);
            // Entries for a visitor, or with nothing used, are dropped: [5, 3] is kept as the pair
            // {5, 3}, while [5, 0] leaves no entry.
            if (uid != 0 && used > 0) downloads_[uid] = {JsonValue::integerValue(count[0]), used};
        }
    forEachSavedPair(JsonValue::member(saved, "reports"),
                     [this](int64_t viewer, int64_t vid) { addReport(viewer, vid); });
    if (const Json& addresses = JsonValue::member(saved, "deliveryAddresses");
        addresses.is_object() && addresses.size() <= kMostSavedEntries)
        for (const auto& [viewer, entry] : addresses.items()) {
            const int64_t uid = JsonValue::integerFromText(viewer);
            if (uid == 0 || !entry.is_object()) continue;
            // The texts are taken as saved; their length was checked when ChangeUserAddress
            // accepted them.
            setDeliveryAddress(uid, {JsonValue::stringValue(JsonValue::member(entry, "address")),
                                     JsonValue::stringValue(JsonValue::member(entry, "linkPhone")),
                                     JsonValue::stringValue(JsonValue::member(entry, "linkMan"))});
        }
    restoreRewards(JsonValue::member(saved, "rewards"));
    restoreGoldExchanges(JsonValue::member(saved, "goldExchanges"));
}
