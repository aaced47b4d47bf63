#pragma once
// The delivery-address form: receiver, phone, region (the three-wheel
// picker) and street, saved to the service as "ChangeUserAddress" and into
// the signed-in user's record. In edit mode it starts from the stored
// address; the receiver and phone come from the record in both modes.
//
// The opener sets `delegate` and `isEdit` before pushing it. Saving checks
// the receiver, the phone (exactly 11 characters) and the street in that
// order, then that a region is chosen (a stored text needs its region ahead
// of the street), each refusal an error toast; nothing is sent then.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Views/ZUVTextView.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressControllerDelegate.h"
#include "UI/PersonalCenter/Views/ZUVDetailAddressCell.h"
#include "UI/PersonalCenter/Views/ZUVSettingBaseCell.h"
#include "UIButton.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UITextField.h"
#include "UITextFieldDelegate.h"
#include "UITextViewDelegate.h"

class ZUVAddAddressController : public ZUVBaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public UITextViewDelegate,
                                public UITextFieldDelegate {
public:
    static constexpr const char* kSaveKey = "ChangeUserAddress";
    static constexpr const char* kEditTitle = "编辑地址";
    static constexpr const char* kAddTitle = "添加地址";
    static constexpr const char* kSaveTitle = "保存";
    static constexpr const char* kPhonePattern = "^(1[0-9]{0,10}){0,1}";
    static constexpr const char* kNoReceiverToast = "您还未输入收货人";
    static constexpr const char* kNoPhoneToast = "您还未输入手机号码";
    static constexpr const char* kBadPhoneToast = "您输入的手机号码格式有误";
    static constexpr const char* kNoStreetToast = "请您输入详细地址";
    static constexpr const char* kNoRegionToast = "请选择所在地区";
    static constexpr const char* kSavingStatus = "正在保存";
    static constexpr const char* kSavedToast = "保存成功";
    static constexpr const char* kFailedToast = "添加地址失败";
    static constexpr std::size_t kPhoneLength = 11;
    static constexpr double kPickerHeight = 280;

    static std::shared_ptr<ZUVAddAddressController> create() { return createObject<ZUVAddAddressController>(); }
    ~ZUVAddAddressController() override;

    std::weak_ptr<ZUVAddAddressControllerDelegate> delegate;
    bool isEdit = false;
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    const std::shared_ptr<UIButton>& rightBarButton() const { return rightBarButton_; }
    const std::shared_ptr<ZUVTextView>& textView() const { return textView_; }
    const std::shared_ptr<UITextField>& phoneTextFiled() const { return phoneTextFiled_; }
    const std::shared_ptr<UITextField>& nameTextFiled() const { return nameTextFiled_; }
    const std::string& addressZone() const { return addressZone_; }
    const std::string& sepAddress() const { return sepAddress_; }
    bool showAddressSelect() const { return showAddressSelect_; }
    bool addressDataAlready() const { return addressDataAlready_; }
    bool addressZoneChanged() const { return addressZoneChanged_; }

    void saveAddrress(const NSObjectPtr& sender = nullptr);
    // Every editing event of the receiver and phone fields.
    void textFiledChanged(const std::shared_ptr<UITextField>& textField);

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForHeaderInSection() const override { return true; }
    double heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    bool implementsHeightForFooterInSection() const override { return true; }
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void keyboardWillHidden() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool showAddressSelect_ = false;
    bool addressDataAlready_ = false;
    std::shared_ptr<UIButton> rightBarButton_;
    std::shared_ptr<ZUVTextView> textView_;
    std::shared_ptr<UITextField> phoneTextFiled_;
    std::shared_ptr<UITextField> nameTextFiled_;
    std::string addressZone_;
    std::string sepAddress_;
    std::string addressStreet_;
    bool addressZoneChanged_ = false;
    std::shared_ptr<UITableView> tableView_;
    // The four rows, made once: their fields keep what was typed when the
    // table reloads a row.
    std::shared_ptr<ZUVSettingBaseCell> nameCell_;
    std::shared_ptr<ZUVSettingBaseCell> phoneCell_;
    std::shared_ptr<ZUVSettingBaseCell> regionCell_;
    std::shared_ptr<ZUVDetailAddressCell> streetCell_;

    std::shared_ptr<ZUVAddAddressController> self();
    void prePareExistAddress();
    void configTableView();
    void configNaviBar();
    void makeCells();
    std::shared_ptr<ZUVSettingBaseCell> makeFieldCell(const char* title, const char* placeholder,
                                                      const std::string& text);
    void updateSaveButton();
    void showAddressPicker();
    void commitRegion(const std::string& display, const std::string& stored);
    // The first refusal of the form as it stands; null when it may be sent.
    const char* refusal() const;
};
