/*
 * Supplies the row that pairs a fixed caption with a switch, reusing a queued cell where the table
 * has one. Only the look is built here; the switch's state and action are left to whoever holds
 * the cell.
 */
#include "UI/PersonalCenter/Views/ZUVSettingWiFiCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"

namespace {

constexpr double kWiFiCellInset = 15;
constexpr double kWiFiCellFontSize = 14;

}  // namespace

std::shared_ptr<ZUVSettingWiFiCell> ZUVSettingWiFiCell::cellWithTableView(const std::shared_ptr<UITableView>& tableView) {
    if (tableView) {
        // The cast also rejects a queued cell of another class. In that case, with an empty queue
        // or with a null table, a new cell is built below.
        if (auto cell = std::dynamic_pointer_cast<ZUVSettingWiFiCell>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
            return cell;
    }
    return createObject<ZUVSettingWiFiCell>(
        [](ZUVSettingWiFiCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, kIdentifier); });
}

bool ZUVSettingWiFiCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
    const auto& content = contentView();

    leftLabel_ = UILabel::create();
    leftLabel_->setFont(MakeSystemFont(kWiFiCellFontSize));
    leftLabel_->setText(kCaption);
    content->addSubview(leftLabel_);
    leftLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(kWiFiCellInset);
        make.centerY.equalTo(content);
    });

    switchBtn_ = UISwitch::create();
    content->addSubview(switchBtn_);
    // No size is given, so the switch keeps its intrinsic one.
    switchBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-kWiFiCellInset);
        make.centerY.equalTo(content);
    });
    return true;
}
