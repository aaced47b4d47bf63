#pragma once
// A row of the follow list: a followed person with the button "已关注"
// (relation 1 or 3), or "关注" once unfollowed (0 or 2).
#include <memory>

#include "UI/Follow/People/ZUVAttentionCellDelegate.h"
#include "UI/Follow/People/ZUVPersonRelationCell.h"

class ZUVAttentionCell : public ZUVPersonRelationCell {
public:
    static constexpr const char* kIdentifier = "MyAttentionCell";
    static constexpr const char* kFollowedTitle = "已关注";

    // A waiting row of the table, else a new one.
    static std::shared_ptr<ZUVAttentionCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);

    std::weak_ptr<ZUVAttentionCellDelegate> delegate;

protected:
    void showRelation(int32_t relation) override;
    void reportButtonTap(const std::shared_ptr<ZUVPersonInfo>& info) override;
};
