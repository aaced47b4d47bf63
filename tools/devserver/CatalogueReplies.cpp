/*
 * Fills one reply table with the replies of the catalogue's features. The caller's table is handed
 * to each feature's registerReplies in turn, and that table is all the features are given here.
 * Nothing is returned or checked between the calls, so control runs straight from the first
 * feature to the last. A new feature needs both its header above and its own call in the function.
 */
#include "AccountReplies.h"
#include "AdReplies.h"
#include "CategoryReplies.h"
#include "CommentActionReplies.h"
#include "DownloadReplies.h"
#include "HomeReplies.h"
#include "InterestReplies.h"
#include "ProgramReplies.h"
#include "FollowReplies.h"
#include "GiftReplies.h"
#include "ListReplies.h"
#include "LotteryReplies.h"
#include "LiveAnchorReplies.h"
#include "LiveGridReplies.h"
#include "LivePartnerSignIn.h"
#include "SearchReplies.h"
#include "NotifyReplies.h"
#include "PersonListReplies.h"
#include "SongReplies.h"
#include "PlayScreenReplies.h"
#include "PlayerReplies.h"
#include "PrizeReplies.h"
#include "RankReplies.h"
#include "ReplyTable.h"
#include "ReportReplies.h"
#include "DeliveryAddressReplies.h"
#include "RewardHistoryReplies.h"
#include "RewardReplies.h"
#include "SplashAdReplies.h"
#include "SuggestedUserReplies.h"
#include "UserCenterReplies.h"
#include "UserVideoReplies.h"
#include "VideoActionReplies.h"

// One line per feature whose replies come from the catalogue.
void registerCatalogueReplies(ReplyTable& table) {
    // The table is passed by reference, so each feature works on it as the calls before left it.
    // An exception leaving one of these calls would skip the features below it and leave the table
    // only partly filled.
    HomeReplies::registerReplies(table);
    CategoryReplies::registerReplies(table);
    UserVideoReplies::registerReplies(table);
    AdReplies::registerReplies(table);
    SplashAdReplies::registerReplies(table);
    PlayerReplies::registerReplies(table);
    PlayScreenReplies::registerReplies(table);
    VideoActionReplies::registerReplies(table);
    CommentActionReplies::registerReplies(table);
    InterestReplies::registerReplies(table);
    AccountReplies::registerReplies(table);
    PrizeReplies::registerReplies(table);
    ListReplies::registerReplies(table);
    FollowReplies::registerReplies(table);
    SuggestedUserReplies::registerReplies(table);
    PersonListReplies::registerReplies(table);
    RankReplies::registerReplies(table);
    NotifyReplies::registerReplies(table);
    UserCenterReplies::registerReplies(table);
    DownloadReplies::registerReplies(table);
    SongReplies::registerReplies(table);
    ReportReplies::registerReplies(table);
    DeliveryAddressReplies::registerReplies(table);
    GiftReplies::registerReplies(table);
    RewardReplies::registerReplies(table);
    RewardHistoryReplies::registerReplies(table);
    LotteryReplies::registerReplies(table);
    ProgramReplies::registerReplies(table);
    LiveAnchorReplies::registerReplies(table);
    LiveGridReplies::registerReplies(table);
    SearchReplies::registerReplies(table);
    // The table is complete only after this last call, so the caller should let the function
    // return before answering requests from it.
    LivePartnerSignIn::registerReplies(table);
}
