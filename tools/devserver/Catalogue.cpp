/*
 * Generates the whole content in the constructor from fixed texts, running indexes and a hash of
 * ids, then answers queries and applies the viewers' actions to it. Lookups are linear scans that
 * return pointers into the member containers, and list queries return vectors of such pointers.
 * Pointers to videos hold only until addVideo() or removeVideo() changes videos_, while comments
 * live in a deque and keep their place. Per-viewer state sits in maps of sets beside the records,
 * and the setters change a stored count only when the set really changed.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cmath>

#include "CatalogueContent.h"

namespace {

// Ids are these bases plus a position in the content. Inserting a text in the middle moves the ids
// after it, and with them the figures hashed from those ids.
constexpr int64_t kFirstUid = 20001;
constexpr int64_t kFirstVid = 3001;
constexpr int64_t kFirstVtid = 11;
constexpr int64_t kFirstTid = 501;
constexpr int64_t kFirstCid = 70001;
constexpr std::size_t kVideosPerTopic = 8;

// A fixed scramble of (id, salt): the catalogue looks varied but is the
// same on every start.
uint64_t spread(uint64_t id, uint64_t salt) {
    // Unsigned arithmetic wraps by definition, which the mixing relies on. Callers pass a
    // different salt for each property, so one id yields unrelated play counts, ratios and texts.
    uint64_t z = id * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are included: low 0 and high 12000 take the hash modulo 12001. `high` must not be
// below `low`, or the modulus could become zero.
int64_t inRange(uint64_t id, uint64_t salt, int64_t low, int64_t high) {
    return low + static_cast<int64_t>(spread(id, salt) % static_cast<uint64_t>(high - low + 1));
}

// Returns the first match or null. The result is a pointer to a non-const record, so it needs a
// non-const container; the const lookups below cast their constness away for this and hand back
// const pointers.
template <typename Records, typename Record = typename Records::value_type>
Record* findById(Records& records, int64_t Record::*field, int64_t id) {
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.*field == id; });
    return found == records.end() ? nullptr : &*found;
}

void sortNewestFirst(std::vector<const CatalogueVideo*>& list) {
    // Videos published in the same second: the later (higher id) first.
    std::stable_sort(list.begin(), list.end(),
                     [](auto a, auto b) { return a->time != b->time ? a->time > b->time : a->vid > b->vid; });
}

// Answers whether membership changed, which lets callers adjust a count exactly once. Even a
// removal creates the owner's entry, and an emptied set stays in the map.
bool setMember(std::map<int64_t, std::set<int64_t>>& sets, int64_t owner, int64_t member, bool on) {
    auto& set = sets[owner];
    return on ? set.insert(member).second : set.erase(member) > 0;
}

// Uses find() instead of indexing, so asking about an unknown owner adds no entry.
bool hasMember(const std::map<int64_t, std::set<int64_t>>& sets, int64_t owner, int64_t member) {
    auto found = sets.find(owner);
    return found != sets.end() && found->second.count(member) > 0;
}

}  // namespace

// Videos store a position in this list, so reordering it would give them other clips. The list is
// built on the first call and the reference stays valid afterwards.
const std::vector<SampleClip>& Catalogue::clips() {
    // Both shapes, short to long; every catalogue video plays one of these.
    static const std::vector<SampleClip> list = {
        {"portrait-6s", 360, 640, 6, 200, 90, 60, false},    {"landscape-5s", 640, 360, 5, 40, 120, 170, false},
        {"portrait-15s", 360, 640, 15, 60, 150, 90, true},   {"landscape-20s", 640, 360, 20, 150, 60, 150, false},
        {"portrait-32s", 360, 640, 32, 210, 170, 40, false}, {"landscape-40s", 640, 360, 40, 50, 70, 140, false},
    };
    return list;
}

// The order matters: uploaders are picked modulo the number of people, topics and comments refer
// to existing videos, and the lottery takes the people's uids. firstAddedCommentId_ is read right
// after the generated comments, so it separates them from those written later.
Catalogue::Catalogue(double epoch) : epoch_(epoch) {
    addPeople();
    addCategoriesAndVideos(epoch);
    addTopics();
    addComments();
    firstAddedCommentId_ = nextCommentId_;
    addFollows();
    addRankLists();
    addPrizes();
}

void Catalogue::addPeople() {
    const auto& content = CatalogueContent::people();
    for (std::size_t i = 0; i < content.size(); ++i) {
        CataloguePerson person;
        person.uid = kFirstUid + static_cast<int64_t>(i);
        person.nick = content[i].nick;
        person.sign = content[i].sign;
        person.gender = content[i].gender;
        person.growValue = inRange(person.uid, 1, 0, 12000);
        // People at positions 1, 5, 9 and so on are VIPs, whatever growth value the hash gave
        // them.
        person.vip = i % 4 == 1;
        people_.push_back(std::move(person));
    }
}

void Catalogue::addCategoriesAndVideos(double epoch) {
    const auto& content = CatalogueContent::categories();
    // The total has to be known before the first video is made, because the publish order below is
    // taken modulo it.
    std::size_t total = 0;
    for (const auto& category : content) total += category.videos.size();
    // Videos of one category are spread over the days, not published in a row.
    std::size_t index = 0;
    for (std::size_t c = 0; c < content.size(); ++c) {
        CatalogueCategory category;
        category.vtid = kFirstVtid + static_cast<int64_t>(c);
        category.name = content[c].name;
        // Only the second and the fifth category get a flag time, one and two hours before the
        // epoch; the others keep 0.
        if (c == 1) category.hotFlagTime = static_cast<int64_t>(epoch) - 3600;
        if (c == 4) category.newFlagTime = static_cast<int64_t>(epoch) - 7200;
        categories_.push_back(category);

        for (const auto& text : content[c].videos) {
            CatalogueVideo video;
            video.vid = kFirstVid + static_cast<int64_t>(index);
            video.title = text.title;
            video.description = text.description;
            video.category = category.vtid;
            // The step of 7 moves the uploader on from video to video, and adding c shifts the
            // sequence for each category. This needs at least one person.
            video.uploader = kFirstUid + static_cast<int64_t>((index * 7 + c) % people_.size());
            video.clip = index % clips().size();
            const SampleClip& clip = clips()[video.clip];
            // Keeps the cover at least half a second away from both ends of the clip. Video 7
            // plays the 5-second clip: 9.59 modulo 4 is 1.59, so its cover is taken at 2.09
            // seconds.
            video.coverSecond = 0.5 + std::fmod(static_cast<double>(index) * 1.37, clip.seconds - 1.0);
            // Multiplying by 37 gives each video its own place as long as the total is not a
            // multiple of 37. Places are 90 minutes apart, the newest ten minutes before the
            // epoch. With 100 videos, index 1 gets place 37 and lies 200400 seconds back.
            std::size_t order = (index * 37) % total;
            video.time = static_cast<int64_t>(epoch) - 600 - static_cast<int64_t>(order) * 5400;
            video.playCount = inRange(video.vid, 2, 300, 90000);
            // Each count is a fraction of an earlier one, so likes stay below plays, and
            // favourites and shares below likes. The fewest plays, 300, with the largest divisor,
            // 14, give 21 likes.
            video.likeCount = video.playCount / inRange(video.vid, 3, 6, 14);
            video.favorCount = video.likeCount / inRange(video.vid, 4, 3, 6);
            video.shareCount = video.likeCount / inRange(video.vid, 5, 8, 20);
            // Every fifteenth video is priced: half of them cheap, half dearer
            // than an account's starting coins.
            video.price = index % 15 == 7 ? (index % 30 == 7 ? 5 : 50) : 0;
            // Videos at index 13, 33, 53 and so on refuse downloads.
            video.downloadable = index % 20 != 13;
            video.labels.push_back({category.vtid, category.name});
            videos_.push_back(std::move(video));
            // Runs on across categories, so vids are consecutive over the whole catalogue and
            // never restart.
            ++index;
        }
    }
}

void Catalogue::addTopics() {
    const auto& content = CatalogueContent::topics();
    for (std::size_t t = 0; t < content.size(); ++t) {
        CatalogueTopic topic;
        topic.tid = kFirstTid + static_cast<int64_t>(t);
        topic.name = content[t].name;
        topic.description = content[t].description;
        // Its categories' videos, taken in turn.
        std::vector<std::vector<const CatalogueVideo*>> sources;
        // A topic names its categories by position, not by vtid, and the position is not checked
        // here. Each source is already sorted newest first.
        for (std::size_t c : content[t].categories) sources.push_back(videosInCategory(categories_[c].vtid));
        // Takes row 0 of each source, then row 1, and so on: two categories A and B give A0, B0,
        // A1, B1, up to kVideosPerTopic. A source that runs out is passed over.
        for (std::size_t row = 0; topic.vids.size() < kVideosPerTopic; ++row) {
            bool any = false;
            for (const auto& source : sources) {
                if (row >= source.size() || topic.vids.size() >= kVideosPerTopic) continue;
                topic.vids.push_back(source[row]->vid);
                any = true;
            }
            // A row that added nothing means the sources are exhausted; without this stop, a topic
            // with too few videos would loop forever.
            if (!any) break;
        }
        // The vids were just read from videos_, so the lookup cannot return null. Labels are
        // changed in place, which leaves the pointers in `sources` valid.
        for (int64_t vid : topic.vids) video(vid)->labels.push_back({topic.tid, topic.name});
        topics_.push_back(std::move(topic));
    }
}

void Catalogue::addComments() {
    const auto& texts = CatalogueContent::comments();
    const auto& answers = CatalogueContent::replies();
    nextCommentId_ = kFirstCid;
    for (const auto& video : videos_) {
        // Every fourth video is talked about more than one page holds, so
        // its comments page.
        int64_t count = video.vid % 4 == 1 ? inRange(video.vid, 6, 24, 40) : inRange(video.vid, 6, 0, 9);
        // Written between the video's publishing and the content's making,
        // evenly, so each comes after the one it answers and none is dated
        // ahead of the server's clock.
        const int64_t span = static_cast<int64_t>(epoch_) - video.time;
        for (int64_t i = 0; i < count; ++i) {
            // Every third comment is the uploader answering the one before.
            bool reply = i % 3 == 2;
            int64_t author = reply ? video.uploader
                                   : kFirstUid + static_cast<int64_t>(spread(video.vid, 7 + i) % people_.size());
            const char* text =
                reply ? answers[spread(video.vid, 40 + i) % answers.size()] : texts[spread(video.vid, 20 + i) % texts.size()];
            // Dividing by count + 1 keeps the times strictly inside the span when it is long
            // enough: four comments over 1000 seconds fall at 200, 400, 600 and 800.
            const int64_t time = video.time + span * (i + 1) / (count + 1);
            // nextCommentId_ is still the id this comment is about to get, so one less is the
            // comment before it. A reply has i of at least 2, so that comment belongs to the same
            // video and is never itself a reply.
            if (addComment(video.vid, author, text, reply ? nextCommentId_ - 1 : 0, time))
                comments_.back().likeCount = inRange(comments_.back().cid, 8, 0, 60);
        }
    }
}

// Walks the people as a ring: even positions follow those 2 and 5 further on, odd ones those 1, 4
// and 9 further on. Of 20 people, the one at 19 follows 0, 3 and 8. This writes follows_ without
// setFollow()'s checks; with more than nine people no step leads back to the follower.
void Catalogue::addFollows() {
    const int64_t count = static_cast<int64_t>(people_.size());
    for (int64_t i = 0; i < count; ++i) {
        for (int64_t step : i % 2 ? std::vector<int64_t>{1, 4, 9} : std::vector<int64_t>{2, 5}) {
            follows_[kFirstUid + i].insert(kFirstUid + (i + step) % count);
        }
    }
}

// The four orders are dealt out in turn, so a fifth list would rank by plays again.
void Catalogue::addRankLists() {
    const CatalogueRankList::Order orders[] = {CatalogueRankList::Order::Plays, CatalogueRankList::Order::Likes,
                                               CatalogueRankList::Order::Newest, CatalogueRankList::Order::Favours};
    const auto& content = CatalogueContent::rankLists();
    for (std::size_t i = 0; i < content.size(); ++i)
        rankLists_.push_back({content[i].bid, content[i].name, orders[i % std::size(orders)]});
}

void Catalogue::addPrizes() {
    for (const auto& content : CatalogueContent::prizes()) {
        CataloguePrize prize;
        prize.issue = content.issue;
        prize.goodsid = content.goodsid;
        prize.goodsName = content.goodsName;
        prize.totalCnt = content.totalCnt;
        prize.luckyNumber = content.luckyNumber;
        prize.endTime = static_cast<int64_t>(epoch_) - content.daysAgo * 86400;
        prizes_.push_back(std::move(prize));
    }
    std::vector<int64_t> uids;
    for (const auto& person : people_) uids.push_back(person.uid);
    // The lottery is built last because it takes the finished prizes and uids. lottery()
    // dereferences this optional without a check, so it must be filled before the constructor
    // ends.
    lottery_.emplace(prizes_, uids);
}

// Gives every drawn issue to this one phone, replacing an earlier winner, and tells the lottery
// the same phone so the two agree.
void Catalogue::awardPrizesTo(const std::string& phone) {
    for (auto& prize : prizes_) prize.winnerPhone = phone;
    lottery_->setDevelopmentPhone(phone);
}

const CataloguePrize* Catalogue::newestPrizeOf(int64_t uid) const {
    const CataloguePerson* account = accounts_.count(uid) ? &accounts_.at(uid) : nullptr;
    // Prizes without a winner have an empty phone, so an account without one would otherwise match
    // them. The list runs from oldest to newest, hence the backward search.
    if (!account || account->phone.empty()) return nullptr;
    for (auto prize = prizes_.rbegin(); prize != prizes_.rend(); ++prize)
        if (prize->winnerPhone == account->phone) return &*prize;
    return nullptr;
}

const CataloguePerson* Catalogue::person(int64_t uid) const { return const_cast<Catalogue*>(this)->person(uid); }
// The catalogue's people are searched first, so an account with the same uid as one of them would
// never be found here.
CataloguePerson* Catalogue::person(int64_t uid) {
    if (CataloguePerson* found = findById(people_, &CataloguePerson::uid, uid)) return found;
    auto account = accounts_.find(uid);
    return account == accounts_.end() ? nullptr : &account->second;
}

CataloguePerson& Catalogue::addAccount(CataloguePerson account) {
    const int64_t uid = account.uid;
    // Must be decided before the account is inserted, since afterwards it counts as known. An
    // existing follows_ entry, even an empty one, also rules the starter out.
    const bool starter = !starterFollowsPhone_.empty() && account.phone == starterFollowsPhone_ &&
                         !accounts_.count(uid) && !follows_.count(uid);
    const bool developmentAccount = !starterFollowsPhone_.empty() && account.phone == starterFollowsPhone_;
    // Replaces the record if the uid is already there. References into a map survive later
    // insertions, so `added` is still good at the return. The follows below need the account in
    // place, because setFollow() refuses unknown people.
    CataloguePerson& added = accounts_.insert_or_assign(uid, std::move(account)).first->second;
    if (developmentAccount) addStarterVideos(uid);
    if (starter) {
        // The account follows positions 0 to 3 and is followed by positions 2 to 6, so with enough
        // people 20003 and 20004 are mutual. Both loops stop early when there are fewer people.
        for (int64_t i = 0; i < kStarterFollows && i < static_cast<int64_t>(people_.size()); ++i)
            setFollow(uid, kFirstUid + i, true);
        for (int64_t i = kFirstStarterFan; i < kFirstStarterFan + kStarterFans && i < static_cast<int64_t>(people_.size()); ++i)
            setFollow(kFirstUid + i, uid, true);
        if (!restoring_) {
            addStarterFavours(uid);
            for (int64_t memberid : kStarterAnchors) setAnchorFollow(uid, memberid, true);
        }
    }
    return added;
}
const CatalogueVideo* Catalogue::video(int64_t vid) const { return const_cast<Catalogue*>(this)->video(vid); }
CatalogueVideo* Catalogue::video(int64_t vid) { return findById(videos_, &CatalogueVideo::vid, vid); }

// Remembers the vid so the removal can outlast the generated content. Topics, comments and
// favourites keep naming it, so code resolving those vids must expect null.
bool Catalogue::removeVideo(int64_t vid) {
    auto found = std::find_if(videos_.begin(), videos_.end(), [&](const CatalogueVideo& video) { return video.vid == vid; });
    if (found == videos_.end()) return false;
    videos_.erase(found);
    removedVideos_.push_back(vid);
    return true;
}

// The returned reference holds only until videos_ changes again.
const CatalogueVideo& Catalogue::addVideo(CatalogueVideo video) {
    videos_.push_back(std::move(video));
    return videos_.back();
}

const CatalogueCategory* Catalogue::category(int64_t vtid) const {
    return findById(const_cast<Catalogue*>(this)->categories_, &CatalogueCategory::vtid, vtid);
}
const CatalogueTopic* Catalogue::topic(int64_t tid) const {
    return findById(const_cast<Catalogue*>(this)->topics_, &CatalogueTopic::tid, tid);
}
const CatalogueRankList* Catalogue::rankList(int64_t bid) const {
    return findById(const_cast<Catalogue*>(this)->rankLists_, &CatalogueRankList::bid, bid);
}
const CatalogueComment* Catalogue::comment(int64_t cid) const {
    return findById(const_cast<Catalogue*>(this)->comments_, &CatalogueComment::cid, cid);
}

std::vector<const CatalogueVideo*> Catalogue::videosInCategory(int64_t vtid) const {
    std::vector<const CatalogueVideo*> list;
    for (const auto& video : videos_)
        if (video.category == vtid && !video.isPrivate) list.push_back(&video);
    sortNewestFirst(list);
    return list;
}

std::vector<const CatalogueVideo*> Catalogue::videosOf(int64_t uid, int64_t viewer) const {
    std::vector<const CatalogueVideo*> list;
    for (const auto& video : videos_)
        if (video.uploader == uid && (!video.isPrivate || viewer == uid)) list.push_back(&video);
    sortNewestFirst(list);
    return list;
}

std::vector<const CatalogueVideo*> Catalogue::favouritesOf(int64_t uid, int64_t viewer) const {
    std::vector<const CatalogueVideo*> list;
    auto found = favourOrder_.find(uid);
    if (found == favourOrder_.end()) return list;
    // The order is stored oldest first, so it is read backwards. Vids of removed videos are still
    // in it and are skipped.
    for (auto vid = found->second.rbegin(); vid != found->second.rend(); ++vid) {
        const CatalogueVideo* favoured = video(*vid);
        if (favoured && (!favoured->isPrivate || viewer == favoured->uploader)) list.push_back(favoured);
    }
    return list;
}

std::vector<const CatalogueVideo*> Catalogue::newestVideos() const {
    std::vector<const CatalogueVideo*> list;
    for (const auto& video : videos_)
        if (!video.isPrivate) list.push_back(&video);
    sortNewestFirst(list);
    return list;
}

std::vector<const CatalogueVideo*> Catalogue::ranked(const CatalogueRankList& rankList) const {
    auto list = newestVideos();
    auto score = [&](const CatalogueVideo* video) -> int64_t {
        switch (rankList.order) {
            case CatalogueRankList::Order::Plays: return video->playCount;
            case CatalogueRankList::Order::Likes: return video->likeCount;
            case CatalogueRankList::Order::Newest: return video->time;
            case CatalogueRankList::Order::Favours: return video->favorCount;
        }
        return 0;
    };
    // The list arrives newest first and the sort is stable, so videos with equal scores stay
    // newest first.
    std::stable_sort(list.begin(), list.end(), [&](auto a, auto b) { return score(a) > score(b); });
    return list;
}

std::vector<const CatalogueComment*> Catalogue::commentsOf(int64_t vid) const {
    std::vector<const CatalogueComment*> list;
    for (const auto& comment : comments_)
        if (comment.vid == vid && !comment.deleted) list.push_back(&comment);
    return list;
}

std::size_t Catalogue::commentCount(int64_t vid) const {
    return static_cast<std::size_t>(
        std::count_if(comments_.begin(), comments_.end(),
                      [&](const auto& comment) { return comment.vid == vid && !comment.deleted; }));
}

const CatalogueComment* Catalogue::addComment(int64_t vid, int64_t uid, std::string content, int64_t parentId,
                                              int64_t time) {
    // The checks come before an id is used up, so a refused comment leaves no gap. A parent must
    // belong to the same video, but one that was taken down is still accepted.
    if (!video(vid)) return nullptr;
    if (parentId != 0) {
        const CatalogueComment* parent = comment(parentId);
        if (!parent || parent->vid != vid) return nullptr;
    }
    comments_.push_back({nextCommentId_++, vid, uid, std::move(content), time, 0, parentId});
    return &comments_.back();
}

// Only marks the comment, so replies can still resolve their parent. Deleting it a second time
// answers false, as does any attempt by a visitor.
bool Catalogue::deleteComment(int64_t viewer, int64_t cid) {
    CatalogueComment* found = findById(comments_, &CatalogueComment::cid, cid);
    if (!found || found->deleted || viewer == 0 || found->uid != viewer) return false;
    found->deleted = true;
    return true;
}

bool Catalogue::likesComment(int64_t viewer, int64_t cid) const { return hasMember(commentLikes_, viewer, cid); }

bool Catalogue::setCommentLike(int64_t viewer, int64_t cid, bool on) {
    CatalogueComment* found = findById(comments_, &CatalogueComment::cid, cid);
    // setMember() comes last because it has an effect: an unknown comment, a deleted one or a
    // visitor must leave the set untouched. Liking twice ends here too, so the count moves once.
    if (!found || found->deleted || viewer == 0 || !setMember(commentLikes_, viewer, cid, on))
        return false;
    found->likeCount = std::max<int64_t>(0, found->likeCount + (on ? 1 : -1));
    return true;
}

bool Catalogue::likes(int64_t viewer, int64_t vid) const { return hasMember(likes_, viewer, vid); }
bool Catalogue::favours(int64_t viewer, int64_t vid) const { return hasMember(favours_, viewer, vid); }
bool Catalogue::follows(int64_t viewer, int64_t uid) const { return hasMember(follows_, viewer, uid); }

bool Catalogue::setLike(int64_t viewer, int64_t vid, bool on) {
    CatalogueVideo* liked = video(vid);
    if (!liked || viewer == 0 || !setMember(likes_, viewer, vid, on)) return false;
    liked->likeCount = std::max<int64_t>(0, liked->likeCount + (on ? 1 : -1));
    return true;
}

bool Catalogue::setFavour(int64_t viewer, int64_t vid, bool on) {
    CatalogueVideo* favoured = video(vid);
    if (!favoured || viewer == 0 || !setMember(favours_, viewer, vid, on)) return false;
    std::vector<int64_t>& order = favourOrder_[viewer];
    // favours_ answers membership and favourOrder_ the sequence, so both must change together.
    // Erasing first means a video favoured again moves to the newest end and is never listed
    // twice.
    order.erase(std::remove(order.begin(), order.end(), vid), order.end());
    if (on) order.push_back(vid);
    favoured->favorCount = std::max<int64_t>(0, favoured->favorCount + (on ? 1 : -1));
    return true;
}

// Works for people and accounts alike, and nobody can follow themselves. No count is stored:
// fansCount() and followCount() read follows_ directly.
bool Catalogue::setFollow(int64_t viewer, int64_t uid, bool on) {
    if (!person(uid) || viewer == 0 || viewer == uid) return false;
    return setMember(follows_, viewer, uid, on);
}

int64_t Catalogue::relation(int64_t viewer, int64_t uid) const {
    return (follows(viewer, uid) ? 1 : 0) + (follows(uid, viewer) ? 2 : 0);
}

int64_t Catalogue::coins(int64_t viewer) const {
    if (viewer == 0) return 0;
    auto found = coins_.find(viewer);
    // A missing entry means the balance was never set, which differs from a stored 0: an account
    // that spent everything does not return to the starting coins.
    return found == coins_.end() ? kStartingCoins : found->second;
}

void Catalogue::setCoins(int64_t viewer, int64_t coins) {
    if (viewer != 0) coins_[viewer] = std::max<int64_t>(0, coins);
}

bool Catalogue::bought(int64_t viewer, int64_t vid) const { return hasMember(purchases_, viewer, vid); }

// Records the purchase only; it takes no coins. Visitors and unknown videos are ignored silently.
void Catalogue::setBought(int64_t viewer, int64_t vid) {
    if (viewer != 0 && video(vid)) setMember(purchases_, viewer, vid, true);
}

bool Catalogue::addReport(int64_t viewer, int64_t vid) {
    if (viewer == 0 || !video(vid)) return false;
    return reports_[viewer].insert(vid).second;
}

const CatalogueDeliveryAddress* Catalogue::deliveryAddress(int64_t uid) const {
    const auto found = deliveryAddresses_.find(uid);
    return found == deliveryAddresses_.end() ? nullptr : &found->second;
}

void Catalogue::setDeliveryAddress(int64_t uid, CatalogueDeliveryAddress address) {
    if (uid != 0) deliveryAddresses_[uid] = std::move(address);
}

bool Catalogue::followsAnchor(int64_t viewer, int64_t memberid) const {
    return hasMember(anchorFollows_, viewer, memberid);
}

// Unlike setFollow(), this does not check that the member id exists, as anchors are not among the
// catalogue's people.
void Catalogue::setAnchorFollow(int64_t viewer, int64_t memberid, bool on) {
    if (viewer != 0) setMember(anchorFollows_, viewer, memberid, on);
}

int64_t Catalogue::downloadsOn(int64_t viewer, int64_t day) const {
    auto found = downloads_.find(viewer);
    return found != downloads_.end() && found->second.first == day ? found->second.second : 0;
}

// A new day restarts the count: after three downloads on day 10, the first on day 11 leaves (11,
// 1), and asking about day 10 then gives 0. The bindings are references, so the assignments change
// the stored pair.
void Catalogue::countDownload(int64_t viewer, int64_t day) {
    if (viewer == 0) return;
    auto& [countedDay, count] = downloads_[viewer];
    if (countedDay != day) count = 0;
    countedDay = day;
    ++count;
}

// follows_ is keyed by follower, so fans are found by looking into every follower's set; each
// contributes 0 or 1.
std::size_t Catalogue::fansCount(int64_t uid) const {
    std::size_t count = 0;
    for (const auto& [follower, followed] : follows_) count += followed.count(uid);
    return count;
}

std::size_t Catalogue::followCount(int64_t uid) const {
    auto found = follows_.find(uid);
    return found == follows_.end() ? 0 : found->second.size();
}

// Counts the stored favourites, including private or removed videos that favouritesOf() leaves
// out.
std::size_t Catalogue::favouriteCount(int64_t uid) const {
    auto found = favours_.find(uid);
    return found == favours_.end() ? 0 : found->second.size();
}
