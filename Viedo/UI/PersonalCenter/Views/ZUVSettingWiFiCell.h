#pragma once
// The settings row with the autoplay-on-Wi-Fi switch: a caption at the
// left and the switch at the right. The settings page wires the switch.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UILabel.h"
#include "UISwitch.h"

class ZUVSettingWiFiCell : public ZUVBaseCell {
public:
    static constexpr const char* kIdentifier = "settingWifiCell";
    static constexpr const char* kCaption = "WiFi环境下自动播放视频";

    static std::shared_ptr<ZUVSettingWiFiCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);
    static double heightForCell() { return 48; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<UILabel>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<UISwitch>& switchBtn() const { return switchBtn_; }

private:
    std::shared_ptr<UILabel> leftLabel_;
    std::shared_ptr<UISwitch> switchBtn_;
};
