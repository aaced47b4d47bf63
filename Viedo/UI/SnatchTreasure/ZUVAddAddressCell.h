#pragma once
// The delivery-address row of the my snatch page: "添加收货地址" while the
// person has no address; otherwise receiver, phone and the address run
// together (the stored commas dropped) with an edit button. Both buttons
// report through ClickedAddAddressAction: true for edit, false for add.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UIButton.h"
#include "UILabel.h"

class ZUVAddAddressCell : public ZUVBaseCell {
public:
    static constexpr double kHeight = 80;
    static constexpr const char* kAddTitle = "添加收货地址";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    static double heightForCell() { return kHeight; }

    void setUserInfo(const std::shared_ptr<ZUVPersonInfo>& person);
    const std::shared_ptr<ZUVPersonInfo>& userInfo() const { return userInfo_; }
    // The address as shown; none when the person has none.
    std::optional<std::string> address() const;

    std::function<void(bool edit)> ClickedAddAddressAction;
    void buttonClicked(const NSObjectPtr& sender);

    const std::shared_ptr<UIButton>& addArressButton() const { return addArressButton_; }
    const UIViewPtr& infoContainer() const { return infoContainer_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& phoneNumLabel() const { return phoneNumLabel_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPersonInfo> userInfo_;
    std::shared_ptr<UIButton> addArressButton_;
    UIViewPtr infoContainer_;
    UIViewPtr bar_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> phoneNumLabel_;
    std::shared_ptr<UILabel> addressLabel_;
    std::shared_ptr<UIButton> editButton_;
    UIViewPtr sepLine_;
};
