#pragma once
// The one body of content the local server answers from: people, videos
// (each played from one of a handful of sample clips, its cover a still of
// that clip), categories, topics, comments with replies and rank lists.
// Every reply that names a video, a person or a count reads it here, so a
// video's id, cover, uploader and counts agree on every screen.
//
// Built the same way on every start (no randomness, times counted back from
// the moment the content was first made, so every date lies in the past),
// kept in memory and changed only by the replies of actions (likes,
// follows, comments, purchases) and by tests that set up what they need;
// saved() and restore() carry those changes over a restart. Besides its
// people it knows the app's accounts, which write comments, follow and buy
// like anybody, but are listed nowhere. Not thread-safe on its own: the
// server holds its lock around each reply.
//
// Ids: people 20001.., videos 3001.., categories 11.., topics 501..,
// comments 70001.., rank lists by their own ids; accounts are numbered by
// the server's sessions.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Json.h"
#include "Lottery.h"

// One distinct video file; many catalogue videos share one.
struct SampleClip {
    std::string name;  // names its cached files
    int width = 0;
    int height = 0;
    int seconds = 0;
    std::uint8_t red = 0, green = 0, blue = 0;  // background of its pictures
    bool rotated = false;  // stored turned by 90 degrees, as phones record upright
};

struct CataloguePerson {
    int64_t uid = 0;
    std::string nick;
    std::string sign;  // the line under the name
    int64_t gender = 0;  // 1 male, 2 female
    int64_t growValue = 0;  // sets the VIP level
    bool vip = false;
    // Accounts of the app only: how the account signs in (0 phone, 1-3 a
    // partner, 7 a visitor), its phone, and a picture of its own (a
    // partner's); an empty head is the server's drawn avatar.
    int64_t type = 0;
    std::string phone;
    std::string head;
    // The centre background the account uploaded; empty: its newest cover.
    std::string backImage;
};

// Where an account's prizes go: the stored address text, the receiver's
// phone and name.
struct CatalogueDeliveryAddress {
    std::string address;
    std::string linkPhone;
    std::string linkMan;
};

struct CatalogueLabel {
    int64_t id = 0;
    std::string text;
};

// A video an account published through the server: its files in the
// server's storage and what they hold.
struct CatalogueUpload {
    std::string videoFile;
    std::string coverFile;
    SampleClip shape;  // the stored video's size as shown, and its seconds
    std::uint64_t bytes = 0;
};

struct CatalogueVideo {
    int64_t vid = 0;
    std::string title;
    std::string description;
    int64_t uploader = 0;  // a person's uid
    int64_t category = 0;  // a category's vtid
    std::size_t clip = 0;  // index into Catalogue::clips()
    double coverSecond = 0;  // where in the clip its cover is taken
    int64_t time = 0;  // published, seconds since 1970
    int64_t playCount = 0;
    int64_t likeCount = 0;
    int64_t favorCount = 0;
    int64_t shareCount = 0;
    int64_t price = 0;  // coins; 0 free
    bool downloadable = true;
    std::vector<CatalogueLabel> labels;
    // Listed only in its uploader's own list.
    bool isPrivate = false;
    // A we-media account's programme, in place of a category (0: none).
    int64_t programme = 0;
    // Published through the server; none for the sample clips.
    std::optional<CatalogueUpload> upload;
};

struct CatalogueCategory {
    int64_t vtid = 0;
    std::string name;
    int64_t hotFlagTime = 0;
    int64_t newFlagTime = 0;
};

struct CatalogueTopic {
    int64_t tid = 0;
    std::string name;
    std::string description;
    std::vector<int64_t> vids;  // in the topic's order
};

struct CatalogueComment {
    int64_t cid = 0;
    int64_t vid = 0;
    int64_t uid = 0;  // who wrote it
    std::string content;
    int64_t time = 0;
    int64_t likeCount = 0;
    int64_t parentId = 0;  // the comment it answers; 0 for none
    bool deleted = false;  // taken down by its author; replies still name it
};

// One tip the server booked: `giver` gave the gift `giftid` (its `price`
// in coins) to the video `vid`, or to the person `uid` when `vid` is 0.
struct CatalogueReward {
    int64_t giver = 0;
    int64_t vid = 0;
    int64_t uid = 0;
    int64_t giftid = 0;
    int64_t price = 0;
    int64_t time = 0;
};

// One exchange of an account's coins for the live partner's gold coins,
// booked once under the partner's order id; `goldAfter` is the account's
// gold balance right after it.
struct CatalogueGoldExchange {
    int64_t viewer = 0;
    int64_t coins = 0;
    int64_t gold = 0;
    int64_t goldAfter = 0;
};

struct CatalogueRankList {
    enum class Order { Plays, Likes, Newest, Favours };
    int64_t bid = 0;
    std::string name;
    Order order = Order::Plays;
};

// A snatch-treasure issue that was drawn, and who won it.
struct CataloguePrize {
    int64_t issue = 0;
    int64_t goodsid = 0;
    std::string goodsName;
    int64_t totalCnt = 0;
    int64_t endTime = 0;  // drawn, seconds since 1970
    int64_t luckyNumber = 0;
    std::string winnerPhone;  // the account of this phone won it; empty: nobody here
};

class Catalogue {
public:
    // The content, with publish times counted back from `epoch` (seconds
    // since 1970), the moment it was first made.
    explicit Catalogue(double epoch);

    static const std::vector<SampleClip>& clips();

    const std::vector<CataloguePerson>& people() const { return people_; }
    const std::vector<CatalogueVideo>& videos() const { return videos_; }
    const std::vector<CatalogueCategory>& categories() const { return categories_; }
    const std::vector<CatalogueTopic>& topics() const { return topics_; }
    const std::vector<CatalogueRankList>& rankLists() const { return rankLists_; }

    // A person of the catalogue or an account.
    const CataloguePerson* person(int64_t uid) const;
    CataloguePerson* person(int64_t uid);
    // The app's accounts, by uid; one is added when the server opens it.
    const std::map<int64_t, CataloguePerson>& accounts() const { return accounts_; }
    CataloguePerson& addAccount(CataloguePerson account);
    // The account of this phone, when it is first opened, starts out
    // following a few of the catalogue's people (kStarterFollows), so its
    // follow feed has videos; every other account follows nobody.
    static constexpr int64_t kStarterFollows = 4;
    // It also starts out with fans: the catalogue's people from
    // kFirstStarterFan on, kStarterFans of them, so its fans list holds
    // some it follows back and some it does not.
    static constexpr int64_t kFirstStarterFan = 2;
    static constexpr int64_t kStarterFans = 5;
    // And it follows two of the live partner's anchors: one on air and
    // one in replay (LiveAnchors).
    static constexpr int64_t kStarterAnchors[] = {880001, 880002};
    void giveStarterFollowsTo(std::string phone);
    // That account also has videos of its own (kStarterVideos, the last one
    // private; they are content, made again at every start unless deleted)
    // and, when first opened, favours kStarterFavours of the catalogue's
    // videos (CatalogueStarterVideos.cpp).
    static constexpr int64_t kStarterVideos = 3;
    static constexpr int64_t kStarterFavours = 3;
    static constexpr int64_t kFirstStarterVid = 800001;
    const CatalogueVideo* video(int64_t vid) const;
    CatalogueVideo* video(int64_t vid);
    const CatalogueCategory* category(int64_t vtid) const;
    const CatalogueTopic* topic(int64_t tid) const;
    const CatalogueRankList* rankList(int64_t bid) const;
    const CatalogueComment* comment(int64_t cid) const;
    // What plays: the sample clip, or a published video's own file.
    const SampleClip& clipOf(const CatalogueVideo& video) const {
        return video.upload ? video.upload->shape : clips()[video.clip];
    }
    // Takes a video out for good (its uploader deleted it); lists and
    // lookups no longer find it. Answers whether it was there.
    bool removeVideo(int64_t vid);
    // Adds a published video (its id not yet taken); answers it.
    const CatalogueVideo& addVideo(CatalogueVideo video);

    // Newest first; private videos only in their uploader's list as the
    // uploader sees it (`viewer` is the uploader).
    std::vector<const CatalogueVideo*> videosInCategory(int64_t vtid) const;
    std::vector<const CatalogueVideo*> videosOf(int64_t uid, int64_t viewer = 0) const;
    // The videos `uid` favoured, newest favour first; a private one only
    // when `viewer` uploaded it.
    std::vector<const CatalogueVideo*> favouritesOf(int64_t uid, int64_t viewer = 0) const;
    std::vector<const CatalogueVideo*> newestVideos() const;
    // The list's videos, first place first.
    std::vector<const CatalogueVideo*> ranked(const CatalogueRankList& list) const;

    // A video's comments that are still up, oldest first (replies among
    // them). comment() finds a deleted one too, for the replies naming it.
    std::vector<const CatalogueComment*> commentsOf(int64_t vid) const;
    std::size_t commentCount(int64_t vid) const;
    // Adds a comment (a reply when `parentId` names one of the video's);
    // answers it, or null when the video or the parent is unknown. Records
    // stay where they are while the catalogue lives.
    const CatalogueComment* addComment(int64_t vid, int64_t uid, std::string content, int64_t parentId, int64_t time);
    // Takes a comment down when `viewer` wrote it; answers whether it did.
    bool deleteComment(int64_t viewer, int64_t cid);
    // A viewer's likes of comments, with the comment's count.
    bool likesComment(int64_t viewer, int64_t cid) const;
    bool setCommentLike(int64_t viewer, int64_t cid, bool on);

    // What a viewer (a person or a signed-in account; 0: a visitor) did.
    bool likes(int64_t viewer, int64_t vid) const;
    bool favours(int64_t viewer, int64_t vid) const;
    bool follows(int64_t viewer, int64_t uid) const;
    // Each changes the video's or the person's counts with it; answers
    // whether anything changed.
    bool setLike(int64_t viewer, int64_t vid, bool on);
    bool setFavour(int64_t viewer, int64_t vid, bool on);
    bool setFollow(int64_t viewer, int64_t uid, bool on);

    // 0 none, 1 `viewer` follows `uid`, 2 `uid` follows `viewer`, 3 both.
    int64_t relation(int64_t viewer, int64_t uid) const;
    // Coin balances of signed-in accounts (0: a visitor, who has none). An
    // account starts with a few coins, enough for the cheaper priced videos
    // but not the dearer ones, so both sides of paid viewing can be tried.
    static constexpr int64_t kStartingCoins = 10;
    int64_t coins(int64_t viewer) const;
    void setCoins(int64_t viewer, int64_t coins);
    // Takes the price from the giver's coins and books the tip; false, and
    // nothing changes, when the coins are short (CatalogueRewards.cpp).
    bool bookReward(const CatalogueReward& reward);
    // Every tip booked, oldest first.
    const std::vector<CatalogueReward>& rewards() const { return rewards_; }
    // The live partner's gold coins an account got by exchanges (none at
    // first) and the exchanges, one per partner order id
    // (CatalogueGoldCoins.cpp). Booking takes the coins and adds the gold;
    // an order id already booked is answered with its first booking and
    // changes nothing. Null, and nothing changes, for a visitor, a negative
    // amount, short coins, or an order id another account booked.
    int64_t goldCoins(int64_t viewer) const;
    const CatalogueGoldExchange* goldExchange(const std::string& orderid) const;
    const CatalogueGoldExchange* bookGoldExchange(int64_t viewer, const std::string& orderid, int64_t price,
                                                  int64_t gold);
    // Priced videos a viewer bought; a visitor buys nothing.
    bool bought(int64_t viewer, int64_t vid) const;
    void setBought(int64_t viewer, int64_t vid);
    // Anchors of the live partner (LiveAnchors) an account follows; a
    // visitor follows none.
    bool followsAnchor(int64_t viewer, int64_t memberid) const;
    void setAnchorFollow(int64_t viewer, int64_t memberid, bool on);

    // Downloads an account was allowed on a service day (ServiceCalendar);
    // only the latest day counted is kept.
    int64_t downloadsOn(int64_t viewer, int64_t day) const;
    void countDownload(int64_t viewer, int64_t day);

    // Videos an account reported; answers whether this report was its first
    // of the video.
    bool addReport(int64_t viewer, int64_t vid);
    // The delivery address an account saved (the texts as the app sent
    // them); null before its first save.
    const CatalogueDeliveryAddress* deliveryAddress(int64_t uid) const;
    void setDeliveryAddress(int64_t uid, CatalogueDeliveryAddress address);

    // Opinions sent from the feedback page, kept for the run only.
    void addFeedback(int64_t viewer, std::string content) { feedback_.emplace_back(viewer, std::move(content)); }
    const std::vector<std::pair<int64_t, std::string>>& feedback() const { return feedback_; }

    std::size_t fansCount(int64_t uid) const;
    std::size_t followCount(int64_t uid) const;
    std::size_t favouriteCount(int64_t uid) const;

    // The drawn issues, oldest first. The winners are accounts of the app,
    // which the catalogue knows by their phone once they sign in.
    const std::vector<CataloguePrize>& prizes() const { return prizes_; }
    void awardPrizesTo(const std::string& phone);
    // The newest prize the account won; null for everybody else.
    const CataloguePrize* newestPrizeOf(int64_t uid) const;
    // The snatch-treasure lottery of the prizes' goods.
    Lottery& lottery() { return *lottery_; }
    const Lottery& lottery() const { return *lottery_; }

    double epoch() const { return epoch_; }
    // What the actions changed since the content was made, as JSON; a
    // catalogue made with the same epoch and given it with restore() is
    // the same again. restore() takes what it can read of malformed input.
    Json saved() const;
    void restore(const Json& saved);

private:
    void addPeople();
    void addCategoriesAndVideos(double epoch);
    void addTopics();
    void addComments();
    void addFollows();
    void addRankLists();
    void addPrizes();

    double epoch_ = 0;
    std::vector<CataloguePerson> people_;
    std::map<int64_t, CataloguePerson> accounts_;
    std::vector<CatalogueVideo> videos_;
    std::vector<CatalogueCategory> categories_;
    std::vector<CatalogueTopic> topics_;
    std::vector<CatalogueRankList> rankLists_;
    std::vector<CataloguePrize> prizes_;
    std::optional<Lottery> lottery_;  // made with the prizes
    std::string starterFollowsPhone_;
    // restore() is bringing accounts back: their first-open starters are
    // already in what it restores next.
    bool restoring_ = false;
    void addStarterVideos(int64_t uid);
    void addStarterFavours(int64_t uid);
    std::deque<CatalogueComment> comments_;  // a deque: added comments keep their place
    int64_t nextCommentId_ = 0;
    int64_t firstAddedCommentId_ = 0;  // comments from here on were written after the content was made
    std::vector<int64_t> removedVideos_;
    std::map<int64_t, std::set<int64_t>> likes_;  // viewer -> vids
    std::map<int64_t, std::set<int64_t>> commentLikes_;  // viewer -> cids
    std::map<int64_t, std::set<int64_t>> favours_;  // viewer -> vids
    std::map<int64_t, std::vector<int64_t>> favourOrder_;  // viewer -> vids, oldest favour first
    std::map<int64_t, std::set<int64_t>> follows_;  // follower -> uids
    std::map<int64_t, int64_t> coins_;  // viewer -> balance, once it changed
    std::map<int64_t, std::set<int64_t>> purchases_;  // viewer -> vids
    std::map<int64_t, std::set<int64_t>> anchorFollows_;  // viewer -> anchors' member ids
    std::map<int64_t, std::pair<int64_t, int64_t>> downloads_;  // viewer -> (day, downloads that day)
    std::map<int64_t, std::set<int64_t>> reports_;  // viewer -> vids
    std::map<int64_t, CatalogueDeliveryAddress> deliveryAddresses_;
    std::vector<std::pair<int64_t, std::string>> feedback_;  // (viewer, content), in the order sent
    std::vector<CatalogueReward> rewards_;  // oldest first
    Json savedRewards() const;
    void restoreRewards(const Json& saved);
    std::map<std::string, CatalogueGoldExchange> goldExchanges_;  // partner order id -> booking
    std::map<int64_t, int64_t> goldCoins_;                         // viewer -> gold balance
    Json savedGoldExchanges() const;
    void restoreGoldExchanges(const Json& saved);
};
