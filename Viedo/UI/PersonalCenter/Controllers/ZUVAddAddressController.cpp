#include "UI/PersonalCenter/Controllers/ZUVAddAddressController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/PersonalCenter/Model/ZUVAddressManager.h"
#include "UI/PersonalCenter/Model/ZUVDeliveryAddress.h"
#include "UI/PersonalCenter/Views/ZUVAddressSelectView.h"
#include "UIScreen.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kAddressPageBackground = 0xF5F5F5;
constexpr uint32_t kAddressRed = 0xE6453C;
constexpr uint32_t kAddressRightColour = 0x666666;
constexpr uint32_t kAddressTypingColour = 0x333333;
constexpr double kDisabledAlpha = 0.6;
constexpr double kStreetRowHeight = 75;
constexpr double kAddressRowHeight = 58;
constexpr double kFlatHeight = 0.01;
constexpr double kRegionHeaderHeight = 15;
// What the four rows and their headers take: the footer below them lets
// the rows scroll above the keyboard.
constexpr double kRowsHeight = 232;

enum Section : int64_t { SectionContact = 0, SectionPlace = 1 };

std::string recordText(std::string ZUVPersonInfo::*field) {
    const auto me = ZUVPersonInfo::getMyself();
    return me ? (*me).*field : std::string();
}

}  // namespace

bool ZUVAddAddressController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAddAddressController> actions{
        {"saveAddrress", &ZUVAddAddressController::saveAddrress},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::shared_ptr<ZUVAddAddressController> ZUVAddAddressController::self() {
    return std::static_pointer_cast<ZUVAddAddressController>(shared_from_this());
}

ZUVAddAddressController::~ZUVAddAddressController() { removeKeyboard(); }

void ZUVAddAddressController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    std::weak_ptr<ZUVAddAddressController> weak = self();
    ZUVAddressManager::shareInstanceManager()->prepareAddressDataFinish([weak] {
        if (auto page = weak.lock()) page->addressDataAlready_ = true;
    });
    if (isEdit) prePareExistAddress();
    configTableView();
    configNaviBar();
    addKeyboard();
}

void ZUVAddAddressController::prePareExistAddress() {
    const ZUVDeliveryAddress::Parts parts = ZUVDeliveryAddress::read(recordText(&ZUVPersonInfo::address));
    addressStreet_ = parts.street;
    if (parts.region.empty()) return;
    addressZone_ = ZUVDeliveryAddress::regionDisplay(parts.region);
    sepAddress_ = ZUVDeliveryAddress::regionStored(parts.region);
}

void ZUVAddAddressController::configTableView() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView_ = UITableView::create(
        CGRectMake(0, ZUVNavigationBar::kHeight, screen.width, screen.height - ZUVNavigationBar::kHeight),
        UITableViewStyleGrouped);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kAddressPageBackground));
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setTableFooterView(UIView::create(CGRectMake(0, 0, screen.width, screen.height - kRowsHeight)));
    makeCells();
    auto page = self();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    view()->addSubview(tableView_);
}

void ZUVAddAddressController::configNaviBar() {
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    bar()->setTitle(isEdit ? kEditTitle : kAddTitle);
    rightBarButton_ = bar()->ww_addRightTitle(kSaveTitle, "saveAddrress");
    rightBarButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kAddressRed), UIControlStateNormal);
    rightBarButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kAddressRed)->colorWithAlphaComponent(kDisabledAlpha),
                                   UIControlStateDisabled);
    rightBarButton_->setEnabled(false);
}

std::shared_ptr<ZUVSettingBaseCell> ZUVAddAddressController::makeFieldCell(const char* title, const char* placeholder,
                                                                           const std::string& text) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVSettingBaseCell>(nullptr);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    cell->setRightColor(UIColor_Extend::colorWithRGBHex(kAddressRightColour));
    cell->leftLabel()->setText(title);
    cell->setAccessoryImageShow(false);
    cell->accessoryImageView()->setHidden(true);
    cell->rightLabel()->setHidden(true);
    const auto& field = cell->rightTextFiled();
    field->setHidden(false);
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field->setPlaceholder(std::string(placeholder));
    field->setText(text);
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    std::weak_ptr<ZUVAddAddressController> weak = self();
    cell->textFiledChanged = [weak](const std::shared_ptr<UITextField>& changed) {
        if (auto page = weak.lock()) page->textFiledChanged(changed);
    };
    return cell;
}

void ZUVAddAddressController::makeCells() {
    nameCell_ = makeFieldCell("收货人", "请输入姓名", recordText(&ZUVPersonInfo::linkMan));
    nameTextFiled_ = nameCell_->rightTextFiled();
    phoneCell_ = makeFieldCell("联系电话", "请输入联系电话", recordText(&ZUVPersonInfo::linkPhone));
    phoneTextFiled_ = phoneCell_->rightTextFiled();
    phoneTextFiled_->setKeyboardType(UIKeyboardTypeNumberPad);

    regionCell_ = ZUVBaseCell::cellFromTableView<ZUVSettingBaseCell>(nullptr);
    regionCell_->selectionStyle = UITableViewCellSelectionStyleNone;
    regionCell_->setRightColor(UIColor_Extend::colorWithRGBHex(kAddressRightColour));
    regionCell_->leftLabel()->setText("所在地区");
    regionCell_->setAccessoryImageShow(true);

    streetCell_ = ZUVBaseCell::cellFromTableView<ZUVDetailAddressCell>(nullptr);
    streetCell_->selectionStyle = UITableViewCellSelectionStyleNone;
    textView_ = streetCell_->textView();
    textView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self()));
    if (!addressStreet_.empty()) textView_->setText(addressStreet_);
}

int64_t ZUVAddAddressController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 2; }

int64_t ZUVAddAddressController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) { return 2; }

UITableViewCellPtr ZUVAddAddressController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                                  NSIndexPath indexPath) {
    if (indexPath.section == SectionContact) return indexPath.row == 0 ? nameCell_ : phoneCell_;
    if (indexPath.row == 0) {
        regionCell_->rightLabel()->setText(addressZone_);
        return regionCell_;
    }
    return streetCell_;
}

double ZUVAddAddressController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    return indexPath.section == SectionPlace && indexPath.row == 1 ? kStreetRowHeight : kAddressRowHeight;
}

double ZUVAddAddressController::heightForHeaderInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    return section == SectionContact ? kFlatHeight : kRegionHeaderHeight;
}

double ZUVAddAddressController::heightForFooterInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return kFlatHeight;
}

void ZUVAddAddressController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    if (indexPath.section != SectionPlace || indexPath.row != 0) return;
    textView_->resignFirstResponder();
    phoneTextFiled_->resignFirstResponder();
    if (showAddressSelect_) return;
    showAddressPicker();
}

void ZUVAddAddressController::showAddressPicker() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto picker = ZUVAddressSelectView::create(CGRectMake(0, screen.height, screen.width, kPickerHeight));
    std::weak_ptr<ZUVAddAddressController> weak = self();
    picker->showWithCommitBlock(
        [weak](const std::string& display, const std::string& stored) {
            if (auto page = weak.lock()) page->commitRegion(display, stored);
        },
        [weak] {
            if (auto page = weak.lock()) page->showAddressSelect_ = false;
        });
    showAddressSelect_ = true;
}

void ZUVAddAddressController::commitRegion(const std::string& display, const std::string& stored) {
    showAddressSelect_ = false;
    // The picker had no lists to choose from: the region stays as it was.
    if (stored.empty()) return;
    addressZone_ = display;
    sepAddress_ = stored;
    tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, SectionPlace)}, UITableViewRowAnimationNone);
    addressZoneChanged_ = true;
    rightBarButton_->setEnabled(true);
}

void ZUVAddAddressController::updateSaveButton() {
    rightBarButton_->setEnabled(!textView_->text().empty() && !phoneTextFiled_->text().empty() &&
                                !nameTextFiled_->text().empty());
}

void ZUVAddAddressController::textFiledChanged(const std::shared_ptr<UITextField>& textField) {
    if (textField == phoneTextFiled_) Common::textFieldValue(textField, kPhonePattern);
    updateSaveButton();
}

void ZUVAddAddressController::textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) {
    textView->setTextColor(UIColor_Extend::colorWithRGBHex(kAddressTypingColour));
}

void ZUVAddAddressController::textViewDidChange(const std::shared_ptr<UITextView>&) { updateSaveButton(); }

bool ZUVAddAddressController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void ZUVAddAddressController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    view()->endEditing(true);
}

void ZUVAddAddressController::keyboardWillHidden() { tableView_->setContentOffset(CGPointZero); }

const char* ZUVAddAddressController::refusal() const {
    if (nameTextFiled_->text().empty()) return kNoReceiverToast;
    if (phoneTextFiled_->text().empty()) return kNoPhoneToast;
    if (UTF16::length(phoneTextFiled_->text()) != kPhoneLength) return kBadPhoneToast;
    if (textView_->text().empty()) return kNoStreetToast;
    if (sepAddress_.empty()) return kNoRegionToast;
    return nullptr;
}

void ZUVAddAddressController::saveAddrress(const NSObjectPtr&) {
    textView_->resignFirstResponder();
    phoneTextFiled_->resignFirstResponder();
    if (const char* refused = refusal()) {
        ZUVProgressHUD::showErrorMessageWithStatus(refused);
        return;
    }
    const std::string address = ZUVDeliveryAddress::stored(sepAddress_, textView_->text());
    const std::string linkPhone = phoneTextFiled_->text();
    const std::string linkMan = nameTextFiled_->text();
    Json parameters = {{"address", address}, {"linkPhone", linkPhone}, {"linkMan", linkMan}};
    AddLoginToken(parameters);
    ZUVProgressHUD::showProgressWithStatus(kSavingStatus);
    std::weak_ptr<ZUVAddAddressController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kSaveKey, parameters,
        [weak, address, linkPhone, linkMan](bool success, const std::shared_ptr<ZUVResult>& result,
                                            const std::shared_ptr<NSError>&) {
            ZUVProgressHUD::dismissProgress();
            if (!success || !result || !result->success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kFailedToast);
                return;
            }
            ZUVProgressHUD::showSuccessMessageWithStatus(kSavedToast);
            if (auto me = ZUVPersonInfo::getMyself()) {
                me->address = address;
                me->linkPhone = linkPhone;
                me->linkMan = linkMan;
            }
            auto page = weak.lock();
            if (!page) return;
            if (auto listener = page->delegate.lock()) listener->addressVcChangeAddressSuccess();
            page->popIfOnTop();
        });
}
