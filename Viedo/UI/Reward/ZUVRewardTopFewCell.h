#pragma once
// The reward strip's first page: the avatars of up to six top rewarders in
// a row from left to right. The viewer's own new entry, when it is the last
// one shown, pops in once. A tap on any avatar calls ClickedCellIcon.
#include <functional>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UI/Reward/TableTopFewCell.h"

class ZUVRewardInfo;

class ZUVRewardTopFewCell : public ZUVBaseCollectionCell {
public:
    static constexpr std::size_t kMostAvatars = 6;
    static constexpr double kLeftInset = 7.5;
    static constexpr double kRowWidth = 35;
    static constexpr double kPopStartDuration = 0.01;
    static constexpr double kPopDuration = 0.35;
    static constexpr const char* kPlaceholderImage = "placeholder_head";

    static std::shared_ptr<ZUVRewardTopFewCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRewardTopFewCell>([&](ZUVRewardTopFewCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Keeps the entries; the avatars reload only for a list that is not empty.
    void setDataArray(std::vector<std::shared_ptr<ZUVRewardInfo>> entries);
    const std::vector<std::shared_ptr<ZUVRewardInfo>>& dataArray() const { return dataArray_; }
    std::function<void()> ClickedCellIcon;

    // The avatars shown, left to right.
    const std::vector<std::shared_ptr<TableTopFewCell>>& rows() const { return rows_; }
    double self_width = 0;
    double self_height = 0;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void reloadRows();
    void clickIcon(const NSObjectPtr& sender);

    std::vector<std::shared_ptr<ZUVRewardInfo>> dataArray_;
    std::vector<std::shared_ptr<TableTopFewCell>> rows_;
};
