/*
 * Computes a video's tips and lets uploaders delete their videos. The tips start from a set
 * derived from the vid by arithmetic alone, so nothing has to be stored for them. rewardsOf then
 * merges in the catalogue's booked tips by giver and sorts by price, and videoRewards cuts a page
 * from that result. Deleting goes the other way and changes the catalogue, but only after the
 * whole request has been checked.
 */
#include "PlayScreenReplies.h"

#include <algorithm>
#include <string>

#include "DevServerReplies.h"
#include "GiftReplies.h"
#include "ReplyParameters.h"

namespace {

// The videos' rewarders gave the first four gifts of the gift list.
constexpr std::size_t kRewardGiftKinds = 4;
// Up to this many people tip one video.
constexpr std::size_t kMaximumRewarders = 9;
// The place in the catalogue's people of the one banned account.
constexpr std::size_t kBannedPerson = 2;

Json videoRewards(const ReplyContext& context) {
    const int64_t vid = ReplyParameters::integer(context.parameters, "vid");
    auto page = ReplyParameters::page(context.parameters);
    auto rewards = PlayScreenReplies::rewardsOf(context.catalogue, vid);
    const int64_t banned = PlayScreenReplies::bannedRewarder(context.catalogue);
    Json list = Json::array();
    // The page is cut by index from the sorted list, while "total" below counts the whole list:
    // with 9 rewards, from 5 and cnt 3 give entries 5, 6 and 7 and a total of 9. A giver without a
    // person record is still listed, with an empty nick.
    for (std::size_t i = page.from; i < rewards.size() && list.size() < page.count; ++i) {
        const auto& reward = rewards[i];
        const CataloguePerson* person = context.catalogue.person(reward.uid);
        list.push_back({{"uid", reward.uid},
                        {"head", context.json().head(reward.uid)},
                        {"nick", person ? person->nick : std::string()},
                        {"price", reward.price},
                        {"type", reward.giftid},
                        {"state", reward.uid == banned ? 1 : 0},
                        {"giftDes", std::string("送出了") + reward.giftName},
                        {"giftImg", ""}});
    }
    return DevServerReplies::success(
        {{"vid", vid}, {"rewardList", std::move(list)}, {"total", static_cast<int64_t>(rewards.size())}});
}

Json deleteVideos(const ReplyContext& context) {
    if (context.viewer == 0) return DevServerReplies::refusal(PlayScreenReplies::kSignInNeeded, "请先登录");
    const auto vids = ReplyParameters::ids(context.parameters, "vids");
    if (vids.empty()) return DevServerReplies::refusal(PlayScreenReplies::kNotYours, "视频不存在");
    // Checking and removing are separate loops so that a refusal at the last vid leaves the
    // earlier ones in place. Merging them would delete part of the list before refusing.
    for (int64_t vid : vids) {
        const CatalogueVideo* video = context.catalogue.video(vid);
        if (!video || video->uploader != context.viewer) return DevServerReplies::refusal(PlayScreenReplies::kNotYours, "视频不存在");
    }
    for (int64_t vid : vids) context.catalogue.removeVideo(vid);
    return DevServerReplies::success(nullptr);
}

}  // namespace

namespace PlayScreenReplies {

int64_t bannedRewarder(const Catalogue& catalogue) {
    const auto& people = catalogue.people();
    return kBannedPerson < people.size() ? people[kBannedPerson].uid : 0;
}

std::vector<VideoReward> fixedRewardsOf(const Catalogue& catalogue, int64_t vid) {
    const CatalogueVideo* video = catalogue.video(vid);
    return video ? fixedRewardsOf(catalogue, *video) : std::vector<VideoReward>();
}

std::vector<VideoReward> fixedRewardsOf(const Catalogue& catalogue, const CatalogueVideo& video) {
    std::vector<VideoReward> rewards;
    const int64_t vid = video.vid;
    const auto& people = catalogue.people();
    if (people.empty()) return rewards;
    // Every third video has no rewards of its own; the others one to nine,
    // each a different person (a step of 7 through the 20 people repeats
    // none).
    const std::size_t count = vid % 3 == 0 ? 0 : 1 + static_cast<std::size_t>(vid % kMaximumRewarders);
    for (std::size_t k = 0; k < count && k < people.size(); ++k) {
        // With 20 people, vid 4 has a count of 5 and picks the places 4, 11, 18, 5 and 12. The
        // steps repeat nobody as long as the number of people shares no factor with 7.
        const CataloguePerson& person = people[(static_cast<std::size_t>(vid) + k * 7) % people.size()];
        // The uploader does not tip their own video; the place is skipped rather than refilled, so
        // the list can be one shorter than count.
        if (person.uid == video.uploader) continue;
        // The list of gifts must hold at least kRewardGiftKinds entries, as the index is not
        // checked against its size.
        const GiftReplies::Gift& gift = GiftReplies::gifts()[(static_cast<std::size_t>(vid) + k) % kRewardGiftKinds];
        // One to four of the gift: for vid 4 and k 2 the gift is at index 2 and is given 1 + 6 % 4
        // = 3 times.
        const int64_t times = 1 + static_cast<int64_t>((vid + static_cast<int64_t>(k)) % 4);
        rewards.push_back({person.uid, gift.price * times, gift.giftid, gift.name});
    }
    return rewards;
}

std::vector<VideoReward> rewardsOf(const Catalogue& catalogue, int64_t vid) {
    std::vector<VideoReward> rewards = fixedRewardsOf(catalogue, vid);
    // Tips may still be booked for a video that the catalogue no longer has; returning here keeps
    // them out of the answer.
    if (!catalogue.video(vid)) return rewards;
    // The tips booked since: one entry a giver, the latest gift named.
    for (const CatalogueReward& booked : catalogue.rewards()) {
        if (booked.vid != vid) continue;
        const GiftReplies::Gift* gift = GiftReplies::gift(booked.giftid);
        auto same = std::find_if(rewards.begin(), rewards.end(), [&](const auto& r) { return r.uid == booked.giver; });
        if (same == rewards.end()) {
            rewards.push_back({booked.giver, 0, 0, ""});
            // push_back may move the vector's storage, so the iterator has to be taken again
            // before it is used below.
            same = rewards.end() - 1;
        }
        // Prices add up while the gift is replaced: a fixed 30 and a booked 10 become 40 under the
        // booked gift's name. The last booking in the order of catalogue.rewards() decides the
        // gift.
        same->price += booked.price;
        same->giftid = booked.giftid;
        same->giftName = gift ? gift->name : "";
    }
    // The sort comes after the merge because a booked tip can lift a giver past others. Being
    // stable, it leaves equal sums in the order they were gathered, which keeps pages consistent
    // between requests.
    std::stable_sort(rewards.begin(), rewards.end(), [](const auto& a, const auto& b) { return a.price > b.price; });
    return rewards;
}

void registerReplies(ReplyTable& table) {
    table.add("GetVideoRewards", videoRewards);
    table.add("DeleteViedo", deleteVideos);
}

}  // namespace PlayScreenReplies
