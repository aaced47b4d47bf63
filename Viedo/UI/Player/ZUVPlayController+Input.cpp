// The play screen's comment input: the foot bar's text view with the
// keyboard, the clear view over the screen that closes the input on a tap
// or a drag, and the quick-comment panel that takes the keyboard's place.
#include <algorithm>
#include <cmath>

#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/Discuss/ZUVDiscussTipsView.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UIMenuController.h"
#include "UIPanGestureRecognizer.h"
#include "UITapGestureRecognizer.h"
#include "UITextView.h"

namespace {

// Moves the foot bar between the screen's bottom, the keyboard's top and the quick-comment panel's
// top. showingTipView tells a real close from a switch to the panel, and it must be set before the
// keyboard is dismissed, because textViewDidEndEditing and keyboardWillHidden both read it. The
// place functions only change constraints; the movement shows when an animation block calls
// layoutIfNeeded. tapViewToDismissInput ends either mode, and rangeInput carries the caret from
// the text view to the phrases picked in the panel.
double tipsPanelHeight() { return ZUVCommonDefine::changeHeight(ZUVPlayController::kTipsPanelDesignHeight); }

}  // namespace

const std::shared_ptr<ZUVDiscussTipsView>& ZUVPlayController::tipDiscussView() {
    // Built on first use. shared_from_this needs a controller already owned by a shared_ptr, so
    // this can't be called from its constructor.
    if (!tipDiscussView_) {
        tipDiscussView_ = ZUVDiscussTipsView::create();
        auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
        tipDiscussView_->setDelegate(std::weak_ptr<ZUVDiscussTipsViewDelegate>(self));
    }
    return tipDiscussView_;
}

const UIViewPtr& ZUVPlayController::viewTapDismiss() {
    if (!viewTapDismiss_) {
        viewTapDismiss_ = UIView::create();
        viewTapDismiss_->setBackgroundColor(UIColor::clearColor());
        auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
        auto tap = UITapGestureRecognizer::create(self, "tapViewToDismissInput");
        // A pan sends its action again as it moves, so tapViewToDismissInput has to bear being
        // called repeatedly.
        auto pan = UIPanGestureRecognizer::create(self, "tapViewToDismissInput");
        tap->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(self));
        pan->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(self));
        viewTapDismiss_->addGestureRecognizer(tap);
        viewTapDismiss_->addGestureRecognizer(pan);
    }
    return viewTapDismiss_;
}

bool ZUVPlayController::shouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>&,
                                                                           const std::shared_ptr<UIGestureRecognizer>&) {
    return true;
}

void ZUVPlayController::addTapDismissView() {
    auto cover = viewTapDismiss();
    // Closing the input takes the cover off the screen, and its constraints go with it, so they
    // are made anew on each opening. The cover ends at the foot bar's top, which leaves the text
    // view and its buttons touchable.
    if (cover->superview() != view()) view()->addSubview(cover);
    view()->bringSubviewToFront(navBar_);
    cover->mas_remakeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(view());
        make.bottom.equalTo(footInputView_->mas_top());
    });
}

// Up: along the bottom, under the foot bar; else just below the screen.
void ZUVPlayController::placeTipsPanel(bool up) {
    auto panel = tipDiscussView();
    if (panel->superview() != view()) view()->addSubview(panel);
    const double height = tipsPanelHeight();
    panel->mas_remakeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(view());
        // For a panel 200 high, up gives offset 0 and the panel rests on the bottom edge; down
        // gives 200, which puts its top exactly on that edge, out of sight but ready to slide in.
        make.bottom.equalTo(view()).offset(up ? 0 : height);
        make.height.equalTo(height);
    });
}

void ZUVPlayController::placeFootBottom(double offset) {
    // Negative offsets lift the bar: a keyboard 300 high needs -300. This updates a bottom
    // constraint that must already exist.
    footInputView_->mas_updateConstraints([&](ConstraintMaker& make) { make.bottom.equalTo(view()).offset(offset); });
}

bool ZUVPlayController::textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) {
    footInputView_->labelPlaceHolder()->setHidden(!textView->text().empty());
    // Returning false keeps the keyboard down, and the cover and tip button are not set up for a
    // user who may not comment.
    if (ZUVDataManager::isLimitDiscuss()) {
        ZUVAlert::create(std::nullopt, kMutedEditingText, std::weak_ptr<ZUVAlertDelegate>(), {"确定"})->show();
        return false;
    }
    addTapDismissView();
    footInputView_->configViewShowButtonSend(true, true);
    footInputView_->buttonTipIcon()->setHidden(false);
    footInputView_->buttonTipIcon()->setSelected(false);
    placeTipsPanel(false);
    return true;
}

void ZUVPlayController::textViewDidEndEditing(const std::shared_ptr<UITextView>&) {
    footInputView_->configViewShowButtonSend(footInputView_->buttonTipIcon()->isSelected(), true);
    // When the panel is replacing the keyboard the input is still open, so the cover and the tip
    // button stay.
    if (showingTipView) return;
    if (viewTapDismiss_) viewTapDismiss_->removeFromSuperview();
    footInputView_->buttonTipIcon()->setSelected(false);
    footInputView_->buttonTipIcon()->setHidden(true);
}

void ZUVPlayController::textViewDidChange(const std::shared_ptr<UITextView>& textView) {
    const std::string& text = textView->text();
    footInputView_->labelPlaceHolder()->setHidden(!text.empty());
    const double lineHeight = textView->font() ? textView->font()->lineHeight() : 0;
    // std::clamp needs its lower bound no greater than its upper one; the max guarantees that even
    // without a font, when the line height is 0 and the text view keeps its minimum height.
    const double maximum = std::max(kTextViewMinimumHeight, std::ceil(kTextViewMaximumLines * lineHeight));
    const double height = std::clamp(textView->contentSize().height, kTextViewMinimumHeight, maximum);
    CGRect frame = textView->frame();
    frame.size.height = height;
    textView->setFrame(frame);
    // The bar is 14 points taller than its text view, so a text height of 30 makes it 44.
    footInputView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height + 14); });
    // Length is counted in UTF-16 units after emoji are encoded, so an emoji counts by its encoded
    // form. A text exactly at the limit already disables sending.
    footInputView_->buttonSend()->setEnabled(UTF16::length(NSString_Extension::encoderEmoji(text)) <
                                             kCommentLengthLimit);
}

void ZUVPlayController::keyboardWillShowHeight(double height, double duration) {
    placeFootBottom(-height);
    auto weak = weakSelf();
    UIView::animateWithDuration(duration, [weak] {
        if (auto self = weak.lock()) self->view()->layoutIfNeeded();
    });
}

// The keyboard goes down after the panel came up when the panel took its
// place: the foot bar then stays on the panel.
void ZUVPlayController::keyboardWillHidden() { placeFootBottom(showingTipView ? -tipsPanelHeight() : 0); }

void ZUVPlayController::tapViewToDismissInput() {
    UIMenuController::sharedMenuController()->setMenuVisibleAnimated(false, true);
    view()->endEditing(true);
    if (tipDiscussView_) tipDiscussView_->removeFromSuperview();
    if (viewTapDismiss_) viewTapDismiss_->removeFromSuperview();
    // Cleared before keyboardWillHidden, which would otherwise leave the bar at panel height. That
    // call is made by hand because with the panel up the keyboard is already down and sends no
    // hide event.
    showingTipView = false;
    keyboardWillHidden();
    // An unfinished draft keeps its reply target and "@" placeholder for the next opening; an
    // empty one forgets both.
    if (NSString_Extension::isEmptyString(footInputView_->textViewInput()->text())) {
        itemDiscussReply = nullptr;
        footInputView_->setPlaceHolder(std::nullopt);
    }
    auto weak = weakSelf();
    UIView::animateWithDuration(
        kInputCloseDuration,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->showingTipView = false;
            self->footInputView_->configViewShowButtonSend(false, false);
            self->footInputView_->buttonTipIcon()->setSelected(false);
            self->footInputView_->buttonTipIcon()->setHidden(true);
            self->view()->layoutIfNeeded();
        },
        [weak](bool) {
            auto self = weak.lock();
            if (self && self->viewTapDismiss_) self->viewTapDismiss_->removeFromSuperview();
        });
}

void ZUVPlayController::buttonTipIconClick(const NSObjectPtr&) {
    auto button = footInputView_->buttonTipIcon();
    auto textView = footInputView_->textViewInput();
    // Selected means the panel is showing, so this branch returns to the keyboard, whose own show
    // animation lays out the new positions.
    if (button->isSelected()) {
        button->setSelected(false);
        showingTipView = false;
        textView->becomeFirstResponder();
        placeTipsPanel(false);
    } else {
        button->setSelected(true);
        // Set before endEditing, since ending the edit runs textViewDidEndEditing, which would
        // otherwise remove the cover and hide this button.
        showingTipView = true;
        view()->endEditing(true);
        rangeInput = textView->selectedRange();
        tipDiscussView()->setArrayItems(infoViedo_ ? infoViedo_->preDefineDiscussList : std::vector<std::string>{});
        placeFootBottom(-tipsPanelHeight());
        placeTipsPanel(true);
        auto weak = weakSelf();
        UIView::animateWithDuration(kInputCloseDuration, [weak] {
            if (auto self = weak.lock()) self->view()->layoutIfNeeded();
        });
    }
    // Reads the state after the toggle, so only opening the panel is counted.
    if (button->isSelected())
        ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, "A31", "A31", nullptr);
}

void ZUVPlayController::discussTipsViewSelected(const std::string& phrase) {
    auto textView = footInputView_->textViewInput();
    std::string text = textView->text();
    // With "ab", the caret at 1 and the phrase "xyz", the text becomes "axyzb" and rangeInput {1,
    // 3}; picking "q" next replaces that phrase and gives "aqb". A text now shorter than the saved
    // location is left as it is.
    if (UTF16::length(text) >= rangeInput.location) {
        text = UTF16::replacing(text, rangeInput, phrase);
        rangeInput = NSMakeRange(rangeInput.location, UTF16::length(phrase));
    }
    textView->setText(text);
    // Setting text from code doesn't notify the delegate, so the placeholder, height and send
    // button are refreshed here.
    textViewDidChange(textView);
}
