#pragma once
// The prize delivery-address page: the signed-in user's saved address
// (receiver, phone and the address run together) with an edit button, or
// an add button while there is none. Both open the address form, which
// tells this page when it saved; the page reads only the user's record.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressControllerDelegate.h"
#include "UIButton.h"
#include "UILabel.h"

class ZUVUserAddressController : public ZUVBaseViewController, public ZUVAddAddressControllerDelegate {
public:
    static constexpr const char* kTitle = "收货地址";
    static constexpr const char* kAddTitle = "添加收货地址";
    static constexpr double kCardHeight = 80;

    static std::shared_ptr<ZUVUserAddressController> create() { return createObject<ZUVUserAddressController>(); }

    void viewDidLoad() override;

    const std::shared_ptr<UIButton>& addArressButton() const { return addArressButton_; }
    const UIViewPtr& addreeInfoContianer() const { return addreeInfoContianer_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& phoneNumLabel() const { return phoneNumLabel_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }

    // Opens the form: editing for the edit button, adding for the other.
    void buttonClicked(const NSObjectPtr& sender);
    void addressVcChangeAddressSuccess() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIButton> addArressButton_;
    UIViewPtr addreeInfoContianer_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> phoneNumLabel_;
    std::shared_ptr<UILabel> addressLabel_;
    std::shared_ptr<UIButton> editButton_;

    void buildUI();
    void updateUI();
};
