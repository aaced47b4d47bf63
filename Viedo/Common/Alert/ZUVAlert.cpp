/*
 * Builds a modal alert from a title, a message and button titles, and reports the tapped button by
 * its index. All sizes are settled during initialisation: the message is measured first, the box
 * height follows from it, and the buttons and labels are placed against the bottom of the box.
 * Showing it covers the given view with a dimmed background, centres the box by layout and starts
 * the pop-in. A tap goes through the action table to `buttonClick`, which tells the completion
 * block, then the delegate, and then fades the alert out. The presence of a title steers the
 * fonts, the colours and the spacing, and `dismissing_` ties taps, dismissal and the pop-in
 * together.
 */
#include "Common/Alert/ZUVAlert.h"

#include "Common/Alert/ZUVPopAnimation.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSParagraphStyle.h"
#include "NSString+Drawing.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

constexpr double kAlertBoxWidth = 270;
constexpr double kAlertTextWidth = 230;  // the box less 20 on each side
constexpr double kAlertTextInset = 20;
constexpr double kAlertButtonHeight = 44;
constexpr double kAlertTitleBlock = 37;  // from the box top to the title's bottom
constexpr double kAlertSeparator = 0.5;
// Added to a button's index to form its tag and subtracted again in `buttonClick`, so both places
// must use the same base.
constexpr int64_t kAlertButtonTagBase = 100;

}  // namespace

std::shared_ptr<ZUVAlert> ZUVAlert::create(const std::optional<std::string>& title,
                                           const std::optional<std::string>& message,
                                           std::weak_ptr<ZUVAlertDelegate> delegate,
                                           const std::vector<std::string>& buttonTitles) {
    return createWithDirection(title, message, kDirectionAutomatic, std::move(delegate), buttonTitles);
}

std::shared_ptr<ZUVAlert> ZUVAlert::createWithDirection(const std::optional<std::string>& title,
                                                        const std::optional<std::string>& message, uint64_t direction,
                                                        std::weak_ptr<ZUVAlertDelegate> delegate,
                                                        const std::vector<std::string>& buttonTitles) {
    return createObject<ZUVAlert>([&](ZUVAlert& alert) {
        return alert.initWithTitle(title, message, direction, delegate, buttonTitles);
    });
}

bool ZUVAlert::initWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& message,
                             uint64_t direction, std::weak_ptr<ZUVAlertDelegate> delegate,
                             const std::vector<std::string>& buttonTitlesArray) {
    if (!UIView::initWithFrame(CGRectZero)) return false;
    // Stored before any measuring, because `hasTitle()` reads it and decides the message style and
    // the padding.
    titleDesc_ = title;
    message_ = message;
    delegate_ = std::move(delegate);

    auto text = NSAttributedString::create(NSNull_m::replaceNull(message, ""), messageStyle());
    double messageHeight = messageBlockHeight(text);

    bgView()->setFrame(bounds());
    bgView()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(bgView());

    std::vector<std::string> titles = buttonTitlesArray;
    // Decided from the caller's list, before the default button is added. In automatic mode two
    // titles share a row and three are stacked.
    bool stacked = direction == kDirectionStack || (direction == kDirectionAutomatic && titles.size() > 2);
    // An alert always has at least one button, which also keeps `addButtons` from dividing by
    // zero. The default one reports index 0.
    if (titles.empty()) titles.push_back("取消");
    double count = static_cast<double>(titles.size());
    double buttonArea = stacked ? kAlertButtonHeight * count : kAlertButtonHeight;
    // With a title, two buttons in a row and a message text 17 high, the message block is 17 + 2 *
    // 15 = 47 and the box is 47 + 44 + 37 = 128. The message then starts at 128 - 44 - 47 = 37,
    // right under the title block.
    double boxHeight = messageHeight + buttonArea + (hasTitle() ? kAlertTitleBlock : 0);
    // Only the size is set here; the position comes from `layoutSubviews`. It must precede
    // `addButtons`, which reads these bounds.
    contentView()->setBounds(CGRectMake(0, 0, kAlertBoxWidth, boxHeight));
    addSubview(contentView());

    addButtons(titles, stacked);

    labelMsg()->setAttributedText(text);
    // The label takes the whole block, padding included. It centres its text vertically, so the
    // padding shows as equal space above and below.
    labelMsg()->setFrame(
        CGRectMake(kAlertTextInset, boxHeight - buttonArea - messageHeight, kAlertTextWidth, messageHeight));
    contentView()->addSubview(labelMsg());

    if (hasTitle()) {
        labelTitle()->setText(*titleDesc_);
        double height = labelTitle()->sizeThatFits(CGSizeMake(kAlertTextWidth, 0)).height;
        // Aligns the title by its bottom edge: a title 20 high starts at 37 - 20 = 17.
        labelTitle()->setFrame(CGRectMake(kAlertTextInset, kAlertTitleBlock - height, kAlertTextWidth, height));
        contentView()->addSubview(labelTitle());
    }
    return true;
}

bool ZUVAlert::hasTitle() const {
    return !NSNull_m::isNull(titleDesc_);
}

// Returns the text height plus the padding above and below it. The text must carry the attributes
// it will be drawn with, or the label will not fit.
double ZUVAlert::messageBlockHeight(const NSAttributedStringPtr& text) const {
    double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    CGSize area = CGSizeMake(kAlertTextWidth, screenHeight);
    double height = text->boundingRectWithSize(area, NSStringDrawingUsesLineFragmentOrigin).size.height;
    if (hasTitle()) return height + 2 * space_message();
    // Without a title a message of one line gets more air around it.
    NSAttributes plain{{NSFontAttributeName, Value(MakeSystemFont(17))}};
    const std::string& raw = text->string();
    double wrapped = NSString_Drawing::boundingRectWithSize(raw, area, NSStringDrawingUsesLineFragmentOrigin, plain)
                         .size.height;
    double oneLine = NSString_Drawing::sizeWithAttributes(raw, plain).height;
    return wrapped <= oneLine ? height + 60 : height + 2 * space_message();
}

void ZUVAlert::addButtons(const std::vector<std::string>& titles, bool stacked) {
    const UIViewPtr& box = contentView();
    double width = box->bounds().size.width;
    double bottom = box->bounds().size.height;
    auto count = static_cast<int64_t>(titles.size());
    if (stacked) {
        // Made from the last title down, so the first one is the lowest row.
        for (int64_t i = count - 1; i >= 0; --i) {
            auto button = makeButton(titles[static_cast<std::size_t>(i)], i);
            // In a box 200 high, three buttons start at 156, 112 and 68 for indexes 0, 1 and 2.
            double y = bottom - kAlertButtonHeight * static_cast<double>(i) - kAlertButtonHeight;
            button->setFrame(CGRectMake(0, y, width, kAlertButtonHeight));
            box->addSubview(button);
        }
        // One line on the top edge of each row, the highest one dividing the buttons from the
        // message. They are added after the buttons so that they lie above them.
        for (int64_t i = 1; i <= count; ++i) {
            double y = bottom - kAlertButtonHeight * static_cast<double>(i) - kAlertSeparator;
            box->addSubview(makeSeparator(CGRectMake(0, y, width, kAlertSeparator)));
        }
        return;
    }
    // Whole points, as the design has it: three buttons are 90 wide.
    double buttonWidth = static_cast<double>(static_cast<int64_t>(width) / count);
    for (int64_t i = 0; i < count; ++i) {
        auto button = makeButton(titles[static_cast<std::size_t>(i)], i);
        button->setFrame(CGRectMake(buttonWidth * static_cast<double>(i), bottom - kAlertButtonHeight, buttonWidth,
                                    kAlertButtonHeight));
        box->addSubview(button);
    }
    box->addSubview(makeSeparator(CGRectMake(0, bottom - kAlertButtonHeight - kAlertSeparator, width, kAlertSeparator)));
    // Starts at 1 because lines are needed only between neighbours; a single button gets none.
    for (int64_t i = 1; i < count; ++i) {
        box->addSubview(makeSeparator(CGRectMake(buttonWidth * static_cast<double>(i), bottom - kAlertButtonHeight,
                                                 kAlertSeparator, kAlertButtonHeight)));
    }
}

std::shared_ptr<UIButton> ZUVAlert::makeButton(const std::string& title, int64_t index) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(17));
    button->setTitleColor(UIColor_Extend::colorWithRGBHex(0xF05C54), UIControlStateNormal);
    button->setTag(kAlertButtonTagBase + index);
    // The action is a name that `lookupAction` resolves, so the string must match the entry in its
    // table.
    button->addTarget(sharedView(), "buttonClick:", UIControlEventTouchUpInside);
    return button;
}

UIViewPtr ZUVAlert::makeSeparator(CGRect frame) {
    auto line = UIView::create(frame);
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xD2D2DA));
    return line;
}

const UIViewPtr& ZUVAlert::bgView() {
    if (!bgView_) {
        bgView_ = UIView::create();
        bgView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    }
    return bgView_;
}

const UIViewPtr& ZUVAlert::contentView() {
    if (!contentView_) {
        contentView_ = UIView::create();
        contentView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
        contentView_->layer()->setCornerRadius(10);
        // Without clipping, the button rows and separators could stick out past the rounded
        // corners.
        contentView_->setClipsToBounds(true);
    }
    return contentView_;
}

const std::shared_ptr<UILabel>& ZUVAlert::labelTitle() {
    if (!labelTitle_) {
        labelTitle_ = UILabel::create();
        labelTitle_->setFont(MakeSystemFont(17));
        labelTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x000000));
        labelTitle_->setTextAlignment(NSTextAlignmentCenter);
        labelTitle_->setNumberOfLines(1);
    }
    return labelTitle_;
}

const std::shared_ptr<UILabel>& ZUVAlert::labelMsg() {
    if (!labelMsg_) {
        labelMsg_ = UILabel::create();
        // Zero means no line limit, so the message can wrap into the height measured for it.
        labelMsg_->setNumberOfLines(0);
    }
    return labelMsg_;
}

// Used for both measuring and drawing. Without a title the message takes over the title's size and
// colour, 17 points in black.
NSAttributes ZUVAlert::messageStyle() const {
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = 2;
    paragraph->alignment = NSTextAlignmentCenter;
    bool titled = hasTitle();
    return {
        {NSParagraphStyleAttributeName, Value(paragraph)},
        {NSFontAttributeName, Value(MakeSystemFont(titled ? 14 : 17))},
        {NSForegroundColorAttributeName, Value(UIColor_Extend::colorWithRGBHex(titled ? 0x666666 : 0x000000))},
    };
}

// The padding on one side of the message; callers count it twice.
double ZUVAlert::space_message() const {
    return hasTitle() ? 15 : 20;
}

void ZUVAlert::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect bounds = this->bounds();
    bgView()->setFrame(bounds);
    contentView()->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
}

void ZUVAlert::show() {
    showInView(UIApplication::sharedApplication()->keyWindow());
}

// The block is stored first, so it is in place before any button can be tapped. It replaces an
// earlier one.
void ZUVAlert::show(Completion completion) {
    blockCompletion = std::move(completion);
    show();
}

void ZUVAlert::showInView(const UIViewPtr& view) {
    // Also covers `show()` when there is no key window: nothing appears and no callback runs.
    if (!view) return;
    if (auto window = UIApplication::sharedApplication()->keyWindow()) {
        if (auto responder = window->firstResponder()) responder->resignFirstResponder();  // the keyboard closes
    }
    view->addSubview(sharedView());
    setFrame(view->bounds());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Forces a layout pass even if the new frame equals the old one, so the box is centred before
    // the animation starts.
    setNeedsLayout();
    layoutIfNeeded();  // the box is centred by layout, never by resizing, as it is scaled while it pops
    // A weak reference, so the animation's callback does not keep the alert alive. The callback
    // answers false once the alert is gone or is being dismissed.
    std::weak_ptr<ZUVAlert> weak = std::static_pointer_cast<ZUVAlert>(sharedView());
    ZUVPopAnimation::popIn(bgView(), contentView(), [weak] {
        auto alert = weak.lock();
        return alert && !alert->dismissing_;
    });
}

void ZUVAlert::showInView(const UIViewPtr& view, Completion completion) {
    blockCompletion = std::move(completion);
    showInView(view);
}

// Dismissing from code reports no choice to the block or the delegate. Setting the flag first
// makes later taps count for nothing.
void ZUVAlert::dismiss() {
    dismissing_ = true;
    ZUVPopAnimation::popOut(sharedView(), bgView(), contentView());
}

bool ZUVAlert::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAlert> actions{{"buttonClick:", &ZUVAlert::buttonClick}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVAlert::buttonClick(const NSObjectPtr& sender) {
    // A second tap while the alert fades out would report a second choice.
    if (dismissing_) return;
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    auto self = std::static_pointer_cast<ZUVAlert>(sharedView());  // callbacks may drop the caller's reference
    // A tag of 101 gives index 1, the second title in the caller's list.
    int64_t index = button->tag() - kAlertButtonTagBase;
    // Set before the callbacks, so a tap delivered while they run is ignored too.
    dismissing_ = true;
    // The block and the delegate are both told when both exist, the block first. A delegate that
    // has been destroyed is skipped. The alert is still in its view at this point, since the fade
    // starts only afterwards.
    if (blockCompletion) blockCompletion(index);
    if (auto receiver = delegate_.lock()) receiver->clickedButtonAtIndex(self, index);
    dismiss();
}
