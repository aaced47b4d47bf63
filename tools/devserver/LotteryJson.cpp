/*
 * Turns lottery issues, their copies and the people holding them into the JSON fields the replies
 * share. Copies of the development account are marked by a flag instead of a uid, so most helpers
 * take the uid that stands for it, found through developmentUid, and resolve owners with ownerOf.
 * A uid of 0 means nobody known, and callers have to treat it so. Nothing here draws an issue; the
 * reply handlers do that before calling in.
 */
#include "LotteryJson.h"

#include "GiftReplies.h"
#include "PlayerReplies.h"
#include "PrizeReplies.h"

namespace LotteryJson {

// Without the check for an empty phone, the first account that has no phone would be taken for the
// development account.
int64_t developmentUid(const Catalogue& catalogue) {
    const std::string& phone = catalogue.lottery().developmentPhone();
    if (phone.empty()) return 0;
    for (const auto& [uid, account] : catalogue.accounts())
        if (account.phone == phone) return uid;
    return 0;
}

std::vector<Purchase> purchasesOf(const LotteryIssue& issue, int64_t development) {
    std::vector<Purchase> purchases;
    for (const auto& copy : issue.copies) {
        const int64_t uid = ownerOf(copy, development);
        Purchase* last = purchases.empty() ? nullptr : &purchases.back();
        // Compares with the latest purchase only, so equal copies merge just when they are
        // adjacent. Two copies of uid 7, one of uid 8 and another of 7, all with the same tip and
        // time, give three purchases with counts 2, 1 and 1.
        if (last && last->uid == uid && last->tipped == copy.tipped && last->time == copy.time) ++last->count;
        else purchases.push_back({uid, copy.tipped, copy.time, 1});
    }
    return purchases;
}

// Also 0 when the development account won but has no uid yet, so a caller comparing with a uid
// must exclude 0 first.
int64_t winnerOf(const LotteryIssue& issue, int64_t development) {
    const LotteryCopy* winning = issue.state == LotteryIssue::Drawn ? issue.winningCopy() : nullptr;
    return winning ? ownerOf(*winning, development) : 0;
}

int64_t prizeMoneyWonBy(const Catalogue& catalogue, int64_t uid) {
    if (uid == 0) return 0;
    const int64_t development = developmentUid(catalogue);
    int64_t coins = 0;
    for (const LotteryIssue& issue : catalogue.lottery().issues()) {
        const GiftReplies::Gift* gift = GiftReplies::giftOfGoods(issue.goodsid);
        // An issue of 200 copies whose gift costs 5 coins adds 1000 coins. Goods without a gift
        // have no price and add nothing.
        if (gift && winnerOf(issue, development) == uid) coins += issue.totalCnt * gift->price;
    }
    // Divided once after summing, so whole-number rounding drops less than one yuan in total
    // instead of up to that much per prize.
    return coins / PlayerReplies::kCoinsPerYuan;
}

std::string phoneOf(const ReplyContext& context, int64_t uid) {
    const auto& accounts = context.catalogue.accounts();
    auto found = accounts.find(uid);
    return found == accounts.end() ? std::string() : found->second.phone;
}

// An unknown uid still gets all three keys, with nick and head empty, so readers find the same
// shape either way.
Json personFields(const ReplyContext& context, int64_t uid) {
    Json fields{{"uid", uid}, {"nick", ""}, {"head", ""}};
    if (const CataloguePerson* person = context.catalogue.person(uid)) {
        fields["nick"] = person->nick;
        fields["head"] = context.json().head(uid);
    }
    return fields;
}

Json issueFields(const ReplyContext& context, const LotteryIssue& issue) {
    const int64_t remain = issue.remainCnt();
    // "winState" sends the enum's number, so renumbering LotteryIssue::State changes what the app
    // receives. Progress is the percentage sold: 50 left of 200 gives 75.0, and a total of 0 gives
    // 0.0 instead of a division by zero.
    return {{"issue", issue.issue},
            {"goodsid", issue.goodsid},
            {"goodsName", issue.goodsName},
            // The goods alone: the detail header puts "第N期" before it itself.
            {"title", issue.goodsName},
            {"img", context.links.drawn(PrizeReplies::kPrizePicture)},
            {"winState", static_cast<int64_t>(issue.state)},
            {"totalCnt", issue.totalCnt},
            {"remainCnt", remain},
            {"progress", issue.totalCnt > 0 ? 100.0 * static_cast<double>(issue.totalCnt - remain) /
                                                  static_cast<double>(issue.totalCnt)
                                            : 0.0},
            {"endTime", issue.endTime},
            {"luckyNumber", issue.luckyNumber}};
}

Json winnerFields(const ReplyContext& context, const LotteryIssue& issue, int64_t development) {
    const LotteryCopy* winning = issue.winningCopy();
    if (!winning) return nullptr;
    const int64_t winner = ownerOf(*winning, development);
    int64_t copies = 0;
    // Counts by the winning copy's flag and buyer, not by the resolved uid, so the count doesn't
    // depend on whether the development account has signed in.
    for (const auto& copy : issue.copies)
        if (copy.developmentAccount == winning->developmentAccount && copy.buyer == winning->buyer) ++copies;
    Json fields = personFields(context, winner);
    fields["issue"] = issue.issue;
    fields["joinCnt"] = copies;
    fields["luckyNumber"] = issue.luckyNumber;
    fields["sscIssue"] = issue.sscIssue;
    fields["endTime"] = issue.endTime;
    return fields;
}

// Asks Lottery::holds about each copy, which needs the phone to recognise development copies; it
// is looked up once before the loop. Numbers are joined by commas in copy order, as in
// "10000001,10000004". With no copies "joinState" is false, "joinCnt" is 0 and "joinNumbers" is
// absent.
int64_t addHoldings(const ReplyContext& context, const LotteryIssue& issue, int64_t uid, Json& fields) {
    const Lottery& lottery = context.catalogue.lottery();
    const std::string phone = phoneOf(context, uid);
    std::string numbers;
    int64_t count = 0;
    for (const auto& copy : issue.copies) {
        if (!lottery.holds(copy, uid, phone)) continue;
        numbers += (count == 0 ? "" : ",") + std::to_string(copy.number);
        ++count;
    }
    fields["joinState"] = count > 0;
    fields["joinCnt"] = count;
    if (count > 0) fields["joinNumbers"] = numbers;
    return count;
}

}  // namespace LotteryJson
