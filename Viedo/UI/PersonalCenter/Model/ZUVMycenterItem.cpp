/*
 * Makes the rows of my centre from a table indexed by type code, and answers from a bit mask
 * whether a code needs a signed-in user.
 */
#include "UI/PersonalCenter/Model/ZUVMycenterItem.h"

namespace {

struct RowLook {
    const char* title;
    const char* icon;
};

// By type code; null titles have no row.
constexpr RowLook kRows[] = {
    {"打赏中心", "reward_center"}, {"Pivra币", "pivra_coin_big"},      {"草稿箱", "draft_box"},
    {"消息", "notify_usercenter_icon"}, {"关注", "follow_center"},     {"粉丝", "fans_center"},
    {"播放历史", "play_history"},  {"下载中心", "downloadCenter"},     {nullptr, nullptr},
    {nullptr, nullptr},            {"设置", "setting_center"},
};
constexpr int64_t kRowCount = static_cast<int64_t>(sizeof(kRows) / sizeof(kRows[0]));
// Bit n set: code n needs a signed-in user (0, 1, 4, 5, 8, 9).
constexpr uint32_t kNeedLoginMask = 0x333;

}  // namespace

std::shared_ptr<ZUVMycenterItem> ZUVMycenterItem::itemWithType(int64_t type) {
    // The range test must come before the table is indexed.
    if (type < 0 || type >= kRowCount || !kRows[type].title) return nullptr;
    auto item = createObject<ZUVMycenterItem>();
    item->title = kRows[type].title;
    item->iconName = kRows[type].icon;
    item->itemType = type;
    return item;
}

bool ZUVMycenterItem::isNeedLoginByType(int64_t type) {
    // The range test also keeps the shift within the mask's 32 bits. Code 5: 0x333 >> 5 is 0x19,
    // low bit 1, so it needs a user; code 6 gives 0xC, low bit 0, so it doesn't.
    return type >= 0 && type <= ZUVMycenterItemTypeSetting && ((kNeedLoginMask >> type) & 1U) != 0;
}
