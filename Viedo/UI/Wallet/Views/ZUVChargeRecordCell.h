#pragma once
// One row of the charge records: the pay channel's icon and title, the
// relative time under them, and "+<n>Pivra币" with the coin at the right.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Wallet/Model/ChargeRecordModel.h"

class ZUVChargeRecordCell : public ZUVBaseCell {
public:
    static double heightForCell() { return 80; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const std::shared_ptr<ChargeRecordModel>& chargeRecordModel() const { return chargeRecordModel_; }
    // Null leaves the row as it was.
    void setChargeRecordModel(const std::shared_ptr<ChargeRecordModel>& record);

    const std::shared_ptr<UIImageView>& payIcon() const { return payIcon_; }
    const std::shared_ptr<UILabel>& payTitleLabel() const { return payTitleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UIImageView>& pivrabiIcon() const { return pivrabiIcon_; }
    const std::shared_ptr<UILabel>& pivrabiRecordLabel() const { return pivrabiRecordLabel_; }

private:
    std::shared_ptr<ChargeRecordModel> chargeRecordModel_;
    std::shared_ptr<UIImageView> payIcon_;
    std::shared_ptr<UILabel> payTitleLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<UIImageView> pivrabiIcon_;
    std::shared_ptr<UILabel> pivrabiRecordLabel_;
    UIViewPtr separator_;
};
