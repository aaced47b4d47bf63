/*
 * Gathers the tips one account gave from several sources into a single list, sorts it by time and
 * answers a stretch of it. Nothing is stored here: rewardsGivenBy rebuilds the list from the
 * catalogue on each call, and the fixed tips get times computed from ids, so repeated calls agree.
 * The history route and the coin total both read that list, which keeps the sum in step with the
 * rows. Booked tips are gathered before lottery purchases, because they decide which purchases are
 * left out.
 */
#include "RewardHistoryReplies.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <utility>

#include "DevServerReplies.h"
#include "GiftReplies.h"
#include "LotteryJson.h"
#include "PlayScreenReplies.h"
#include "ReplyParameters.h"
#include "ServiceCalendar.h"

namespace {

// The fixed tips fall within the 60 days before this moment (2026-11-01
// 00:00 UTC), so they stay put from start to start.
constexpr int64_t kFixedTipsEnd = 1793491200;
constexpr int64_t kFixedTipsSpan = 60 * 86400;
// Each catalogue person tipped the people this many places further on.
constexpr std::size_t kPersonTipSteps[] = {3, 11};

// Spreads seeds over the span by a multiplication and a remainder. The second remainder brings a
// negative seed back into 0 to kFixedTipsSpan - 1, so the result is never later than
// kFixedTipsEnd. Seed 1 gives 1793491200 - 7919 = 1793483281.
int64_t fixedTime(int64_t seed) { return kFixedTipsEnd - (seed * 7919 % kFixedTipsSpan + kFixedTipsSpan) % kFixedTipsSpan; }

// Adds the offset first and then formats as UTC, so the time zone of the host has no effect.
// 1793491200, midnight UTC, comes out as "2026-11-01 08:00".
std::string timeText(int64_t time) {
    const std::time_t local = static_cast<std::time_t>(time + static_cast<int64_t>(ServiceCalendar::kUtcOffset));
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min);
    return text;
}

// A person the catalogue doesn't know still gets a row, with the uid as its only person field. A
// video that can't be found is left out of the row.
Json historyRow(const ReplyContext& context, const RewardHistoryReplies::GivenReward& reward) {
    const CataloguePerson* person = context.catalogue.person(reward.uid);
    Json row = person ? context.json().person(*person) : Json{{"uid", reward.uid}};
    const std::string time = timeText(reward.time);
    row["biAmount"] = reward.price;
    row["time"] = time;
    row["rewardTime"] = time;
    if (reward.vid != 0)
        if (const CatalogueVideo* video = context.catalogue.video(reward.vid)) row["video"] = context.json().video(*video);
    return row;
}

Json rewardHistory(const ReplyContext& context) {
    const int64_t uid = ReplyParameters::integer(context.parameters, "uid");
    const int64_t page = ReplyParameters::integer(context.parameters, "page", 1);
    const int64_t limit = std::clamp<int64_t>(ReplyParameters::integer(context.parameters, "limit", 20), 1,
                                              RewardHistoryReplies::kMostRows);
    // The whole history is built and sorted before the rows are cut from it; a start beyond its
    // end answers an empty list.
    const auto given = RewardHistoryReplies::rewardsGivenBy(context.catalogue, uid);
    Json list = Json::array();
    // A page above 1 is used directly as a row offset, not multiplied by the limit: page 20 starts
    // at given[20], the 21st row.
    for (auto index = static_cast<std::size_t>(page <= 1 ? 0 : page);
         index < given.size() && static_cast<int64_t>(list.size()) < limit; ++index)
        list.push_back(historyRow(context, given[index]));
    return DevServerReplies::success({{"list", std::move(list)}});
}

using RewardHistoryReplies::GivenReward;

// The lottery purchases of `giver` that no booked tip paid for (those the
// lottery was made with), each a tip to the person tipped at the goods'
// gift's price a copy. A purchase made since came with a booked tip of the
// same giver, person and second (`bookedToPeople`: person and time), which
// the history lists already.
std::vector<GivenReward> unbookedLotteryTips(const Catalogue& catalogue, int64_t giver,
                                             const std::set<std::pair<int64_t, int64_t>>& bookedToPeople) {
    // One purchase makes one tip however many copies it holds: 3 copies of a gift priced 10 become
    // a single tip of 30. Issues whose goods have no gift are skipped, as there is no price to
    // use.
    std::vector<GivenReward> tips;
    const int64_t development = LotteryJson::developmentUid(catalogue);
    for (const LotteryIssue& issue : catalogue.lottery().issues()) {
        const GiftReplies::Gift* gift = GiftReplies::giftOfGoods(issue.goodsid);
        if (!gift) continue;
        for (const LotteryJson::Purchase& purchase : LotteryJson::purchasesOf(issue, development))
            if (purchase.uid == giver && !bookedToPeople.count({purchase.tipped, purchase.time}))
                tips.push_back({0, purchase.tipped, gift->price * purchase.count, purchase.time});
    }
    return tips;
}

}  // namespace

namespace RewardHistoryReplies {

std::vector<GivenReward> rewardsGivenBy(const Catalogue& catalogue, int64_t giver) {
    std::vector<GivenReward> given;
    // 0 stands for a visitor, who has no history.
    if (giver == 0) return given;
    // The seed mixes video and giver, so one giver's rewards for the same video share a time.
    for (const CatalogueVideo& video : catalogue.videos())
        for (const auto& reward : PlayScreenReplies::fixedRewardsOf(catalogue, video))
            if (reward.uid == giver) given.push_back({video.vid, video.uploader, reward.price, fixedTime(video.vid * 31 + giver)});
    const auto& people = catalogue.people();
    for (std::size_t i = 0; i < people.size(); ++i) {
        if (people[i].uid != giver) continue;
        // The steps wrap round the end of the list: with 20 people, index 18 tips indexes 1 and 9.
        // The test against the giver is needed because a step can lead back to the start, as step
        // 11 does among 11 people.
        for (std::size_t step : kPersonTipSteps) {
            const CataloguePerson& tipped = people[(i + step) % people.size()];
            const GiftReplies::Gift& gift = GiftReplies::gifts()[(i + step) % GiftReplies::gifts().size()];
            if (tipped.uid != giver) given.push_back({0, tipped.uid, gift.price, fixedTime(giver * 13 + tipped.uid)});
        }
    }
    std::set<std::pair<int64_t, int64_t>> bookedToPeople;
    for (const CatalogueReward& booked : catalogue.rewards()) {
        if (booked.giver != giver) continue;
        // A booked tip whose video can't be found is listed as a tip to the person stored in the
        // booking, so its coins still count.
        const CatalogueVideo* video = booked.vid != 0 ? catalogue.video(booked.vid) : nullptr;
        given.push_back({video ? booked.vid : 0, video ? video->uploader : booked.uid, booked.price, booked.time});
        // Only tips booked to a person can stand for a lottery purchase, so tips to videos stay
        // out of this set.
        if (booked.vid == 0) bookedToPeople.insert({booked.uid, booked.time});
    }
    for (const GivenReward& purchase : unbookedLotteryTips(catalogue, giver, bookedToPeople)) given.push_back(purchase);
    // Being stable, the sort keeps tips of the same second in the order gathered above, so rows
    // don't change places between two page requests.
    std::stable_sort(given.begin(), given.end(), [](const auto& a, const auto& b) { return a.time > b.time; });
    return given;
}

// Adds up the full list, not just the rows one reply may hold.
int64_t coinsTippedBy(const Catalogue& catalogue, int64_t giver) {
    int64_t coins = 0;
    for (const GivenReward& reward : rewardsGivenBy(catalogue, giver)) coins += reward.price;
    return coins;
}

void registerReplies(ReplyTable& table) { table.add("GetUserRewardHistory", rewardHistory); }

}  // namespace RewardHistoryReplies
