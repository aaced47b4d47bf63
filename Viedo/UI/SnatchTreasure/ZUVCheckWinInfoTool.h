#pragma once
// Whether the signed-in user has a win this device has not announced yet.
// The device remembers the issue of the last announced win ("duobao_issue",
// one value per device, not per account); a win is new when its issue is
// above 0 and differs from it. The check itself stores nothing: each caller
// stores the issue right after showing the notice, so one win shows once
// even when several checks answer close together.
#include <cstdint>
#include <functional>
#include <memory>

#include "Json.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVCheckWinInfoTool {
public:
    static constexpr const char* kWinIssueKey = "duobao_issue";
    static constexpr const char* kNewestWinApiKey = "GetUserNewestWinInfo";

    using WinBlock = std::function<void(const std::shared_ptr<ZUVTreasureModel>& prize)>;

    // Signed in only: asks for the newest win and calls `block` with it when
    // it still has to be announced. Any failure ends silently; the block is
    // then not called.
    static void checkUserNewestWinInfo(WinBlock block);
    // The "issue" of the reply's data; 0 when missing or beyond 64 bits.
    static int64_t issueOfReply(const Json& data);
    static bool checkIsneedAlertWithIssue(int64_t issue);
    // The stored issue; 0 when none.
    static int64_t obtainPreWinIssue();
    // Stores the issue (written out at once) unless it is the stored one.
    static void saveCurrentWinIssue(int64_t issue);

    // What every caller does with a new win: shows the notice (filling in
    // or confirming the address opens the delivery-address page; closing
    // does nothing more) and stores the issue at once, whatever the user
    // then chooses, so the win is not announced again on this device.
    static void promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize);
    // The check with promptUserWinPrizeWithInfo as its block.
    static void checkAndPromptNewestWin();
};
