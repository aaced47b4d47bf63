/*
 * Builds the nickname page and carries one edit from the field to the server. Loading lays out the
 * scroll view, the field and the bar, and each editing change trims the text and recolours the
 * save button. Saving runs the local checks and sends the request; the reply then decides whether
 * the page stays, pops or gives way to the root. The starting nickname has to be set before the
 * view loads, because the field is filled from it once.
 */
#include "UI/Account/ZUVChangeNickNameController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UIScreen.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kNickPageBackground = 0xF5F5F5;
constexpr uint32_t kNickFieldBorder = 0xE6E6E6;
constexpr double kNickFieldTop = 20;
constexpr double kNickFieldHeight = 48;
constexpr double kNickFieldMargin = 15;
constexpr double kNickFieldFontSize = 14;
// A nickname is at least this many UTF-16 units long.
constexpr size_t kNickMinimumLength = 2;

}  // namespace

ZUVChangeNickNameController::~ZUVChangeNickNameController() {
    // Unregisters by raw pointer: shared_from_this() cannot be used once the destructor runs.
    RemoveNotificationObserver(static_cast<const NSObject*>(this), UITextFieldTextDidChangeNotification);
}

// The names here must match, colon included, the strings given to addTarget, to the bar and to the
// notification observer. A name that is not in the table is passed on to the base class.
bool ZUVChangeNickNameController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVChangeNickNameController> actions{
        {"cancelBtn:", &ZUVChangeNickNameController::cancelBtn},
        {"saveBtn:", &ZUVChangeNickNameController::saveBtn},
        {"nickTextInputChange:", &ZUVChangeNickNameController::nickTextInputChange},
        {"configRightButtonEnabled", &ZUVChangeNickNameController::configRightButtonEnabled},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::shared_ptr<ZUVChangeNickNameController> ZUVChangeNickNameController::self() {
    return std::static_pointer_cast<ZUVChangeNickNameController>(shared_from_this());
}

void ZUVChangeNickNameController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kNickPageBackground));
    setUpScrollView();
    setUpTextField();
    setUpNavigationBar();
    // Checked once by hand so that the button fits the starting text. It has to follow both the
    // field and the bar, since it does nothing while either is null.
    configRightButtonEnabled();
    // Any field's change re-checks the button; only this page's field
    // changes while the page is on show.
    AddNotificationObserver(shared_from_this(), "configRightButtonEnabled", UITextFieldTextDidChangeNotification);
}

void ZUVChangeNickNameController::setUpScrollView() {
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    scrollView_ = UIScrollView::create();
    scrollView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kNickPageBackground));
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->setScrollEnabled(true);
    // One point taller than the page, so it can always be dragged a little.
    scrollView_->setContentSize(CGSizeMake(screen.width, screen.height - ZUVNavigationBar::kHeight + 1));
    // Added to the page before its constraints are made, because constraints between two views
    // need a common ancestor.
    view()->addSubview(scrollView_);
    auto page = view();
    scrollView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.edges.equalTo(page).insets(UIEdgeInsetsMake(ZUVNavigationBar::kHeight, 0, 0, 0));
    });
}

void ZUVChangeNickNameController::setUpTextField() {
    double width = UIScreen::mainScreen()->bounds().size.width;
    nickNameText_ = UITextField::create(CGRectMake(0, kNickFieldTop, width, kNickFieldHeight));
    nickNameText_->setBackgroundColor(UIColor::whiteColor());
    nickNameText_->layer()->setBorderWidth(0.5);
    nickNameText_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kNickFieldBorder));
    nickNameText_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
    nickNameText_->setFont(MakeSystemFont(kNickFieldFontSize));
    nickNameText_->setTextAlignment(NSTextAlignmentLeft);
    nickNameText_->setClearButtonMode(UITextFieldViewModeAlways);
    // An empty view 15 points wide acts as the text's left margin; it takes up room only because
    // the left view mode below is "always".
    nickNameText_->setLeftView(UIView::create(CGRectMake(0, 0, kNickFieldMargin, kNickFieldHeight)));
    nickNameText_->setLeftViewMode(UITextFieldViewModeAlways);
    nickNameText_->setText(nickName_);
    nickNameText_->addTarget(shared_from_this(), "nickTextInputChange:", UIControlEventEditingChanged);
    scrollView_->addSubview(nickNameText_);
}

void ZUVChangeNickNameController::setUpNavigationBar() {
    addZUVNavigationBar();
    bar()->setTitle(kTitle);
    bar()->addLeftTitle(kCancelTitle, "cancelBtn:");
    bar()->addRightTitle(kSaveTitle, "saveBtn:");
    // The cast gives null if the bar's right view is not a button, so later uses of saveButton_
    // test it first.
    saveButton_ = std::dynamic_pointer_cast<UIButton>(bar()->rightView());
    if (!saveButton_) return;
    // Untouchable until the text differs from the current nickname.
    saveButton_->setUserInteractionEnabled(false);
    saveButton_->setTitleColor(UIColor::lightGrayColor(), UIControlStateNormal);
}

// One of two gates on the save button: this one sets enabled, nickTextInputChange sets
// touchability, and a tap needs both. After "Anna" is cleared the text differs from the start, so
// touches are on, but it is blank, so the button is disabled.
void ZUVChangeNickNameController::configRightButtonEnabled() {
    if (saveButton_ && nickNameText_) saveButton_->setEnabled(!NSNull_m::isNull(nickNameText_->text()));
}

// The text is trimmed before it is compared. With a 15-letter starting nickname, a 16th letter
// typed at the end is cut off again, the text equals the start and the button stays grey.
void ZUVChangeNickNameController::nickTextInputChange() {
    Common::textFieldValue(nickNameText_, kNickPattern);
    if (!saveButton_) return;
    bool changed = nickNameText_->text() != nickName_;
    saveButton_->setUserInteractionEnabled(changed);
    saveButton_->setTitleColor(changed ? UIColor_Extend::colorWithRGBHex(0xFFFFFF) : UIColor::lightGrayColor(),
                               UIControlStateNormal);
}

void ZUVChangeNickNameController::cancelBtn() { backAction(); }

void ZUVChangeNickNameController::saveBtn() {
    view()->endEditing(true);
    std::string nick = nickNameText_->text();
    if (NSString_Extension::isEmptyString(nick)) {
        ZUVProgressHUD::showErrorMessageWithStatus(kEmptyToast);
        return;
    }
    // Counts UTF-16 units, not bytes: a single ideograph takes three bytes in UTF-8 but has length
    // 1 and is refused, while two of them pass.
    if (UTF16::length(nick) < kNickMinimumLength) {
        ZUVProgressHUD::showErrorMessageWithStatus(kTooShortToast);
        return;
    }
    // A true result means the text may be used, hence the negation.
    if (!Common::checkIllegalWords(nick)) {
        ZUVProgressHUD::showErrorMessageWithStatus(kIllegalWordToast);
        return;
    }
    // An unchanged nickname is reported as saved without any request, and the delegate is not
    // called.
    if (nick == nickName_) {
        ZUVProgressHUD::showSuccessMessageWithStatus(kUnchangedToast);
        popToRootIfOnTop();
        return;
    }
    ZUVProgressHUD::showProgressWithStatus(kUploadingStatus);
    sendNick(nick);
}

// The nickname is captured by value, so the reply is handled with the text that was sent even if
// the field has been edited since.
void ZUVChangeNickNameController::sendNick(const std::string& nick) {
    Json parameters = {{"nick", nick}};
    AddLoginToken(parameters);
    // The page stays alive until its reply has been handled.
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kChangeNickKey, parameters,
        [self = self(), nick](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Dismissed before the result is tested, so a request that ends without a result also
            // frees the page from its HUD.
            ZUVProgressHUD::dismissProgress();
            if (result) self->handleReply(*result, nick);
        });
}

void ZUVChangeNickNameController::handleReply(const ZUVResult& result, const std::string& nick) {
    if (result.success) {
        const Json& data = result.dataOriginal();
        if (!data.is_object()) return;
        // A successful reply can still refuse the nickname: a nonzero flag means it is taken, and
        // the page stays open with the text in place.
        if (JsonValue::integerValue(JsonValue::member(data, "flag")) != 0) {
            ZUVProgressHUD::showErrorMessageWithStatus(kNickTakenToast);
            return;
        }
        ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(JsonValue::member(data, "yzb_login_sign"));
        // The delegate is held weakly, so an opener that has gone is simply skipped. It is told
        // before the page pops.
        if (auto listener = delegate()) listener->changeNick(self(), nick);
        popIfOnTop();
        ZUVProgressHUD::showSuccessMessageWithStatus(kChangedToast);
        return;
    }
    if (result.errcode == kErrcodeChangeNickFailed) {
        ZUVProgressHUD::showErrorMessageWithStatus(kChangeFailedToast);
        popToRootIfOnTop();
    }
    // Any other failure keeps the page and its text for another try.
}
