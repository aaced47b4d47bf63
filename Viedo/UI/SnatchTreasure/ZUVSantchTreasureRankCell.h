#pragma once
// A top-three row of the detail page: the list's title with its icon
// ("土豪榜" or "贡献榜") over three places side by side; only places that hold
// a person of the current list show. A tap on a shown place reports its
// person through blockPersonDidClick.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UI/SnatchTreasure/ZUVDuobaoRankItemView.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVSnatchRankType.h"

class ZUVSantchTreasureRankCell : public ZUVBaseCell {
public:
    using PersonBlock = std::function<void(const std::shared_ptr<ZUVPrizeWinner>& person)>;

    static constexpr double kTitleBarHeight = 40;
    static constexpr double kTitleHeight = 20;

    static double heightForCell() { return 148; }
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    void setCellType(int64_t cellType);
    int64_t cellType() const { return cellType_; }
    void setSnatchRankLists(std::vector<std::shared_ptr<ZUVPrizeWinner>> lists);
    const std::vector<std::shared_ptr<ZUVPrizeWinner>>& snatchRankLists() const { return snatchRankLists_; }
    void setBlockPersonDidClick(PersonBlock block) { blockPersonDidClick = std::move(block); }
    void clickCellPersonHead(const NSObjectPtr& recogniser);

    PersonBlock blockPersonDidClick;

    const std::shared_ptr<UIButton>& topView() const { return topView_; }
    const std::shared_ptr<ZUVDuobaoRankItemView>& topFirstView() const { return slots_[0]; }
    const std::shared_ptr<ZUVDuobaoRankItemView>& topSecondView() const { return slots_[1]; }
    const std::shared_ptr<ZUVDuobaoRankItemView>& topThirdView() const { return slots_[2]; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    int64_t cellType_ = -1;
    std::vector<std::shared_ptr<ZUVPrizeWinner>> snatchRankLists_;
    UIViewPtr titleBar_;
    std::shared_ptr<UIButton> topView_;
    std::shared_ptr<ZUVDuobaoRankItemView> slots_[3];
};
