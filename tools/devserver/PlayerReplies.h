#pragma once
// The play screen from the catalogue: one video with its first comments,
// hot comments and related videos ("GetVideoInfoWithFirstPage"), further
// comment pages ("GetVideoCommentList") and videos by id for the play
// history ("GetVideoDetailsMore"), and the price check before a priced
// video is bought ("GetRechargeMoneyToPlayVideo") and the purchase
// ("BuyVideo"), paid with the account's coins.
#include <cstddef>

#include "ReplyTable.h"

namespace PlayerReplies {

// The first comment page of a video; later pages are asked for with "cnt".
inline constexpr std::size_t kFirstCommentPage = 10;
// Hot comments: the most liked of a video, at most this many.
inline constexpr std::size_t kHotComments = 3;
// Related videos: the newest others of the same category.
inline constexpr std::size_t kRelatedVideos = 6;

// The price check's and the purchase's answer when the viewer's coins do
// not cover the price; the purchase's when the viewer already owns the
// video (bought or uploaded), and when it costs nothing.
inline constexpr int64_t kBalanceTooLow = -23;
inline constexpr int64_t kAlreadyBought = -24;
inline constexpr int64_t kVideoIsFree = -26;
// Coins a yuan buys, as the recharge products price them.
inline constexpr int64_t kCoinsPerYuan = 10;

Json videoInfoWithFirstPage(const ReplyContext& context);
Json videoCommentList(const ReplyContext& context);
Json videoDetailsMore(const ReplyContext& context);
// The viewer's balance ("biAmount"); when it is below the video's price,
// errcode kBalanceTooLow with the money missing in yuan ("needMoney"). The
// uploader, free and unknown videos pass.
Json rechargeMoneyToPlayVideo(const ReplyContext& context);
// Takes the price from the viewer's coins and answers the new "biAmount";
// or one of the codes above. A visitor has no coins to pay with.
Json buyVideo(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace PlayerReplies
