#pragma once
// A row of the fans list: a fan with the follow-back button ("关注" while
// the fan is not followed back, "已关注" for a followed person, "已互粉"
// for a mutual follow). Every relation sets the button, so a reused row
// never keeps the previous fan's.
#include <memory>

#include "UI/Follow/People/ZUVFansCellDelegate.h"
#include "UI/Follow/People/ZUVPersonRelationCell.h"

class ZUVFansCell : public ZUVPersonRelationCell {
public:
    static constexpr const char* kIdentifier = "MyFansCell";
    static constexpr const char* kMutualTitle = "已互粉";
    static constexpr const char* kFollowedTitle = "已关注";

    // A waiting row of the table, else a new one.
    static std::shared_ptr<ZUVFansCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);

    std::weak_ptr<ZUVFansCellDelegate> delegate;

protected:
    void showRelation(int32_t relation) override;
    void reportButtonTap(const std::shared_ptr<ZUVPersonInfo>& info) override;
};
