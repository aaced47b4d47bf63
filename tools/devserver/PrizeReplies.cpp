#include "PrizeReplies.h"

#include <string>

#include "DevServerReplies.h"

namespace PrizeReplies {

Json newestWin(const ReplyContext& context) {
    const CataloguePrize* prize = context.catalogue.newestPrizeOf(context.viewer);
    if (!prize) return DevServerReplies::success(Json::object());
    return DevServerReplies::success({{"issue", prize->issue},
                                      {"goodsid", prize->goodsid},
                                      {"goodsName", prize->goodsName},
                                      {"title", prize->goodsName + " 第" + std::to_string(prize->issue) + "期"},
                                      {"img", context.links.drawn(kPrizePicture)},
                                      {"winState", 2},
                                      {"totalCnt", prize->totalCnt},
                                      {"remainCnt", 0},
                                      {"endTime", prize->endTime},
                                      {"luckyNumber", prize->luckyNumber}});
}

void registerReplies(ReplyTable& table) { table.add("GetUserNewestWinInfo", newestWin); }

}  // namespace PrizeReplies
