/*
 * Lays out the feedback page, posts what the user typed, and answers taps and long presses on the
 * contact rows. viewDidLoad puts up the navigation bar, then configViews builds the page from top
 * to bottom, because the button and the contact rows each hang from the view above them. The
 * button and the gesture recognisers name their handlers by string, and lookupAction turns those
 * strings into methods. The contact texts are read from the settings when the rows are built, but
 * the telephone number is read again when the user asks to dial.
 */
#include "UI/PersonalCenter/Controllers/ZUVAdviceFeedBackController.h"

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "NSString+Trimming.h"
#include "NSURL.h"
#include "Settings.h"
#include "UIApplication.h"
#include "UIGestureRecognizer.h"
#include "UILongPressGestureRecognizer.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

constexpr uint32_t kFeedbackRed = 0xE6453C;

std::string feedbackContact(const char* key) { return Settings::sharedSettings()->stringForKey(key); }

// A tap recogniser reports Ended once the tap is recognised. The sender arrives as a plain object,
// so a null one, or one that is not a recogniser, gives false.
bool gestureEnded(const NSObjectPtr& gesture) {
    auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
    return recognizer && recognizer->state() == UIGestureRecognizerStateEnded;
}

// A long press is a continuous gesture that runs through Began, Changed and Ended. Matching Began
// alone makes the row answer once, while the finger is still down, and not again when it lifts.
bool gestureBegan(const NSObjectPtr& gesture) {
    auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
    return recognizer && recognizer->state() == UIGestureRecognizerStateBegan;
}

}  // namespace

// The table is built once and shared by all instances. Its keys must match, colon included, the
// strings that configViews hands to addTarget and addContactRow. A name not found here goes on to
// the base class, so inherited actions keep working.
bool ZUVAdviceFeedBackController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAdviceFeedBackController> actions{
        {"commitAdvice:", &ZUVAdviceFeedBackController::commitAdvice},
        {"clickedPhone:", &ZUVAdviceFeedBackController::clickedPhone},
        {"longPressPhone:", &ZUVAdviceFeedBackController::longPressPhone},
        {"tapEmailText:", &ZUVAdviceFeedBackController::tapEmailText},
        {"longPressEmailText:", &ZUVAdviceFeedBackController::longPressEmailText},
        {"tapQQView:", &ZUVAdviceFeedBackController::tapQQView},
        {"longPressQQView:", &ZUVAdviceFeedBackController::longPressQQView},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// The heights are compared exactly, except that everything up to 480 counts as classic. A 375 x
// 667 screen gives a button 345 wide and so 345 * 0.14 = 48.3 high; a height of 812 matches
// nothing and gets 50.
double ZUVAdviceFeedBackController::submitButtonHeight(double screenHeight, double buttonWidth) {
    const bool classic = screenHeight <= 480 || screenHeight == 568 || screenHeight == 667 || screenHeight == 736;
    return classic ? buttonWidth * 0.14 : 50;
}

void ZUVAdviceFeedBackController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    bar()->setTitle(kTitle);
    configViews();
}

void ZUVAdviceFeedBackController::configViews() {
    const auto& page = view();
    auto self = std::static_pointer_cast<ZUVAdviceFeedBackController>(shared_from_this());
    const CGSize screen = UIScreen::mainScreen()->bounds().size;

    auto box = UIView::create();
    box->setBackgroundColor(UIColor::whiteColor());
    page->addSubview(box);
    // A view is added to its parent before it is constrained, because a constraint needs both
    // views in one hierarchy. The block captures locals by reference, which works because it runs
    // before mas_makeConstraints returns.
    box->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(page);
        make.top.equalTo(page).offset(kBoxTop);
        make.height.equalTo(kBoxHeight);
    });

    textView_ = ZUVTextView::create();
    textView_->setFont(MakeSystemFont(14));
    textView_->setPlaceholder(std::string(kPlaceholder));
    textView_->setPlaceholderTextColor(UIColor_Extend::colorWithRGBHex(0xB3B3B3));
    // The page owns the text view, so the delegate goes back as a weak pointer; a strong one would
    // make a cycle.
    textView_->setDelegate(std::weak_ptr<UITextViewDelegate>(self));
    box->addSubview(textView_);
    textView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(box).offset(5);
        make.left.equalTo(box).offset(15);
        make.right.equalTo(box).offset(-13);
        make.bottom.equalTo(box);
    });

    submitButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    submitButton_->setTitle("提交", UIControlStateNormal);
    submitButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    submitButton_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kFeedbackRed));
    submitButton_->layer()->setCornerRadius(5);
    submitButton_->addTarget(self, "commitAdvice:", UIControlEventTouchUpInside);
    page->addSubview(submitButton_);
    // The same width the two 15-point margins below produce. It is worked out here because the
    // height depends on it and no layout has run yet.
    const double buttonWidth = screen.width - 30;
    submitButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(textView_->mas_bottom()).offset(25);
        make.left.equalTo(page).offset(15);
        make.right.equalTo(page).offset(-15);
        make.height.equalTo(submitButtonHeight(screen.height, buttonWidth));
    });

    // The e-mail row shows the QQ picture and the QQ row the e-mail one, as
    // the service's art pairs them.
    phoneView_ = addContactRow("feedback_phone_icon", "电  话", feedbackContact("serviceTelephone"), submitButton_, 40,
                               "clickedPhone:", "longPressPhone:");
    emailView_ = addContactRow("feedback_qq_icon", "邮  箱", feedbackContact("feedbackEmail"), phoneView_, 20,
                               "tapEmailText:", "longPressEmailText:");
    qqView_ = addContactRow("feedback_email_icon", "QQ群", feedbackContact("feedbackQQGroup"), emailView_, 20,
                            "tapQQView:", "longPressQQView:");
}

// `above` must already be on the page, since the new row is pinned to its bottom edge. Both
// recognisers target this controller, so the two action names must be keys in lookupAction's
// table.
std::shared_ptr<ZUVConnectWayView> ZUVAdviceFeedBackController::addContactRow(const char* icon, const char* title,
                                                                               const std::string& content,
                                                                               const UIViewPtr& above, double gap,
                                                                               const char* tapAction,
                                                                               const char* pressAction) {
    const auto& page = view();
    auto row = ZUVConnectWayView::create();
    row->iconView()->setImage(UIImage::imageNamed(icon));
    row->titleLabel()->setText(title);
    row->contentLabel()->setText(content);
    auto self = shared_from_this();
    row->addGestureRecognizer(UITapGestureRecognizer::create(self, tapAction));
    row->addGestureRecognizer(UILongPressGestureRecognizer::create(self, pressAction));
    page->addSubview(row);
    // With the left edge at 30, this width carries the row to the right edge of the screen: on a
    // 375-point screen it is 345 wide and runs from 30 to 375.
    const double width = UIScreen::mainScreen()->bounds().size.width - 30;
    row->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(above->mas_bottom()).offset(gap);
        make.left.equalTo(page).offset(30);
        make.width.equalTo(width);
        // At least the row's height, and as tall as its contact needs: a
        // finger on any part of the contact text lands on the row.
        make.height.equalTo(kRowHeight).priorityLow();
        make.height.greaterThanOrEqualTo(kRowHeight);
    });
    return row;
}

void ZUVAdviceFeedBackController::textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) {
    textView->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
}

void ZUVAdviceFeedBackController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    view()->endEditing(true);
}

void ZUVAdviceFeedBackController::commitAdvice(const NSObjectPtr&) {
    const std::string content = textView_->text();
    // Only the check uses the trimmed copy; the request below carries the text with its spaces.
    if (NSString_Trimming::stringByTrimmingWhitespace(content).empty()) {
        ZUVAlert::create("提示", kEmptyMessage, std::static_pointer_cast<ZUVAlertDelegate>(
                                                      std::static_pointer_cast<ZUVAdviceFeedBackController>(shared_from_this())),
                         {"好"})
            ->show();
        return;
    }
    textView_->resignFirstResponder();
    ZUVProgressHUD::showProgressWithStatusInView(kSendingText, view());
    Json parameters = {{"content", content}};
    AddLoginToken(parameters);
    // The request holds the page weakly, so a pending answer does not keep a closed page alive.
    std::weak_ptr<ZUVAdviceFeedBackController> weak =
        std::static_pointer_cast<ZUVAdviceFeedBackController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kFeedbackKey, parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The progress display goes away before the outcome is looked at, so no branch can
            // leave it up. `success` covers the exchange itself and result->success the service's
            // verdict, which is why there are two failure texts.
            ZUVProgressHUD::dismissProgress();
            if (!success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kUnreachableText);
                return;
            }
            if (!result || !result->success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kRefusedText);
                return;
            }
            ZUVProgressHUD::showSuccessMessageWithStatus(kSentText);
            // The toast appears even if the page is already gone; only leaving the page needs it
            // alive.
            if (auto self = weak.lock()) self->popIfOnTop();
        });
}

void ZUVAdviceFeedBackController::alertClickPhone() {
    const std::string number = feedbackContact("serviceTelephone");
    if (number.empty()) return;
    // The number is copied into the callback, so dialling uses exactly the number shown in the
    // question. No delegate is passed because the answer comes through the callback.
    ZUVAlert::create("温馨提示", "确认拨打电话:" + number + "?", std::weak_ptr<ZUVAlertDelegate>(), {"取消", "拨打电话"})
        ->show([number](int64_t index) {
            // Buttons are numbered from 0 in list order: 0 cancels, 1 dials.
            if (index != 1) return;
            if (auto url = NSURL::URLWithString("tel://" + number)) UIApplication::sharedApplication()->openURL(*url);
        });
}

void ZUVAdviceFeedBackController::clickedPhone(const NSObjectPtr& gesture) {
    if (gestureEnded(gesture)) alertClickPhone();
}

void ZUVAdviceFeedBackController::longPressPhone(const NSObjectPtr& gesture) {
    if (gestureBegan(gesture)) alertClickPhone();
}

void ZUVAdviceFeedBackController::tapEmailText(const NSObjectPtr& gesture) {
    if (gestureEnded(gesture)) emailView_->showMenuCopyItem();
}

void ZUVAdviceFeedBackController::longPressEmailText(const NSObjectPtr& gesture) {
    if (gestureBegan(gesture)) emailView_->showMenuCopyItem();
}

void ZUVAdviceFeedBackController::tapQQView(const NSObjectPtr& gesture) {
    if (gestureEnded(gesture)) qqView_->showMenuCopyItem();
}

void ZUVAdviceFeedBackController::longPressQQView(const NSObjectPtr& gesture) {
    if (gestureBegan(gesture)) qqView_->showMenuCopyItem();
}
