#pragma once
// How the local server writes the lottery's issues and people into its
// replies, shared by the list, detail and newest-win replies so that every
// screen sees the same issue the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "Json.h"
#include "Lottery.h"
#include "ReplyTable.h"

namespace LotteryJson {

// Who the development account's copies belong to: the account of the
// development phone, once it has signed in; 0 otherwise.
int64_t developmentUid(const Catalogue& catalogue);
inline int64_t developmentUid(const ReplyContext& context) { return developmentUid(context.catalogue); }
// Whose a copy is, with `development` standing for the development account.
inline int64_t ownerOf(const LotteryCopy& copy, int64_t development) {
    return copy.developmentAccount ? development : copy.buyer;
}
// The copies of an issue one owner bought at one time for one person
// tipped, in the order they were bought.
struct Purchase {
    int64_t uid = 0;  // ownerOf the copies
    int64_t tipped = 0;
    int64_t time = 0;
    int64_t count = 0;
};
std::vector<Purchase> purchasesOf(const LotteryIssue& issue, int64_t development);
// The owner of a drawn issue's winning copy; 0 before the draw.
int64_t winnerOf(const LotteryIssue& issue, int64_t development);
// What the prizes `uid` won are worth, in yuan: a prize's issue sold its
// copies at the price of its goods' gift, so the prize is worth what all
// of them cost. The "winMoney" of the person's profile; issues due to be
// drawn count once a reply has drawn them.
int64_t prizeMoneyWonBy(const Catalogue& catalogue, int64_t uid);
// The phone of an account; empty for catalogue people and visitors.
std::string phoneOf(const ReplyContext& context, int64_t uid);
// uid, nick and head of a catalogue person or an account.
Json personFields(const ReplyContext& context, int64_t uid);
// Goods, title, picture, totals, progress, state, draw time and lucky number.
Json issueFields(const ReplyContext& context, const LotteryIssue& issue);
// The winner's own fields with the lucky number, the public draw and the
// winner's copies; null before the draw.
Json winnerFields(const ReplyContext& context, const LotteryIssue& issue, int64_t development);
// Adds "joinState", "joinCnt" and (when any) "joinNumbers" of `uid`'s
// copies to `fields`; answers how many copies `uid` holds.
int64_t addHoldings(const ReplyContext& context, const LotteryIssue& issue, int64_t uid, Json& fields);

}  // namespace LotteryJson
