#pragma once
// One pay way of a recharge page: its icon and title, and the tick when it
// is the chosen one. Rows after the first show a line at the top.
#include <cstdint>
#include <memory>
#include <vector>

#include "UICollectionView.h"
#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Wallet/Model/PayWayModel.h"

class ZUVPayItemCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVPayItemCell_identifier";

    static std::shared_ptr<ZUVPayItemCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVPayItemCell>([&](ZUVPayItemCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    // How many pay-way rows a page shows: none when the App Store is the
    // only way.
    static int64_t numberOfPayWayRows(const std::vector<std::shared_ptr<PayWayModel>>& ways);
    // The row of `ways[indexPath.item]` from `collection`.
    static UICollectionViewCellPtr cellForPayWay(UICollectionView& collection, NSIndexPath indexPath,
                                                 const std::vector<std::shared_ptr<PayWayModel>>& ways);

    void layoutSubviews() override;

    const std::shared_ptr<PayWayModel>& payWay() const { return payWay_; }
    // Null keeps what is shown.
    void setPayWay(const std::shared_ptr<PayWayModel>& payWay);
    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool select);

    const std::shared_ptr<UIImageView>& itemIcon() const { return itemIcon_; }
    const std::shared_ptr<UILabel>& itemTitle() const { return itemTitle_; }
    const std::shared_ptr<UIImageView>& selectImageView() const { return selectImageView_; }
    const UIViewPtr& lineViewTop() const { return lineViewTop_; }

private:
    std::shared_ptr<PayWayModel> payWay_;
    bool isSelect_ = false;
    std::shared_ptr<UIImageView> itemIcon_;
    std::shared_ptr<UILabel> itemTitle_;
    std::shared_ptr<UIImageView> selectImageView_;
    UIViewPtr lineViewTop_;
};
