/*
 * Lays out a row of equally wide buttons, keeps one selected and moves an underline to it. Setting
 * the items builds the buttons and the underline, and marks the stored index without telling the
 * delegate. A tap then arrives through the action table, is turned from a tag back into an index
 * and takes the same path as an owner's call to setSelectIndex. The underline colour is read while
 * the row is built, so it has to be set before the items.
 */
#include "Common/Segment/ZUVSegment.h"

#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"
#include "UIVisualEffectView.h"

namespace {

constexpr double kSegmentSelectAnimationDuration = 0.1;
constexpr const char* kSegmentPlaceholderText = "100";

}  // namespace

std::shared_ptr<ZUVSegment> ZUVSegment::segmentWithFrame(CGRect frame, int64_t selectIndex) {
    return createObject<ZUVSegment>(
        [&](ZUVSegment& segment) { return segment.initWithFrameSelectSegment(frame, selectIndex); });
}

bool ZUVSegment::initWithFrameSelectSegment(CGRect frame, int64_t selectIndex) {
    if (!UIView::initWithFrame(frame)) return false;
    // No button exists yet, so the index is kept unchecked; previousIndex_ starts equal to it, so
    // that the first change deselects the right button.
    selectIndex_ = selectIndex;
    previousIndex_ = selectIndex;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));

    CGRect whole = CGRectMake(0, 0, frame.size.width, frame.size.height);
    if (Common::isSystemVersionMoreThaniOS8()) {
        auto backdrop = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight));
        backdrop->setFrame(whole);
        addSubview(backdrop);
    }

    double screenWidth = UIScreen::mainScreen()->bounds().size.width;
    bottomLine = UIView::create(CGRectMake(0, frame.size.height - 0.5, screenWidth, 0.5));
    bottomLine->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    bottomLine->setHidden(true);
    addSubview(bottomLine);
    return true;
}

// Turns the action name given to addTarget into the member function; names not in the table are
// left to UIView.
bool ZUVSegment::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSegment> actions{{"changeSegumentAction:", &ZUVSegment::changeSegumentAction}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVSegment::setItems(const std::vector<std::string>& items) {
    items_ = items;
    addSegumentArray(items);
}

void ZUVSegment::addSegumentArray(const std::vector<std::string>& items) {
    // Built again from scratch when called a second time.
    for (const auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    if (underlineContainer_) underlineContainer_->removeFromSuperview();
    underlineContainer_ = nullptr;
    // Buttons and underline are both gone here. buttonAt then finds nothing, so setSelectIndex
    // returns before it needs the underline.
    if (items.empty()) return;

    CGSize size = frame().size;
    // A row 375 wide with three items gives buttons 125 wide, starting at 0, 125 and 250.
    buttonWidth_ = size.width / static_cast<double>(items.size());
    auto self = sharedView();
    for (std::size_t i = 0; i < items.size(); ++i) {
        double x = static_cast<double>(i) * buttonWidth_;
        auto button = ZUVButton::create(CGRectMake(x, 1, buttonWidth_, size.height));
        // The buttons lie above the underline, so a filled background would cover it.
        button->setBackgroundColor(UIColor::clearColor());
        button->setIsNeedChange(false);
        button->iconImageView()->setImage(UIImage::imageNamed(items[i]));
        button->numLabel()->setText(kSegmentPlaceholderText);
        button->numLabel()->setFont(MakeSystemFont(12));
        // The separator stands at a button's right edge, and nothing follows the last one.
        if (i + 1 == items.size()) button->separateView()->setHidden(true);
        // changeSegumentAction gets the index back from this tag: the third button carries 100 + 2
        // = 102.
        button->setTag(kButtonTagBase + static_cast<int64_t>(i));
        button->addTarget(self, "changeSegumentAction:", UIControlEventTouchUpInside);
        buttons_.push_back(button);
        if (i == 0) {
            // Made on the first pass only, under button 0, and added before that button; the final
            // step below moves it to the stored index.
            underlineContainer_ = UIView::create(CGRectMake(0, size.height - kUnderlineHeight, buttonWidth_,
                                                            kUnderlineHeight));
            underlineContainer_->setBackgroundColor(UIColor::clearColor());
            addSubview(underlineContainer_);
            // The visible line has a fixed width and is centred in its container: under a button
            // 125 wide it starts at (125 - 75) / 2 = 25.
            auto line = UIView::create(
                CGRectMake((buttonWidth_ - kUnderlineWidth) / 2, 0, kUnderlineWidth, kUnderlineHeight));
            line->setBackgroundColor(buttonDownColor);
            underlineContainer_->addSubview(line);
        }
        addSubview(button);
    }
    if (auto selected = buttonAt(selectIndex_)) selected->setSelected(true);
    UIView::animateWithDuration(0, [&] { underlineContainer_->setFrame(underlineFrameAt(selectIndex_)); });
}

// The texts reach only buttons that exist now. Building the row again brings the placeholder back,
// so this has to be called again after it.
void ZUVSegment::setBtnDataSource(const std::vector<std::string>& texts) {
    btnDataSource_ = texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (auto button = buttonAt(static_cast<int64_t>(i))) button->numLabel()->setText(texts[i]);
    }
}

void ZUVSegment::setCanExchange(bool canExchange) {
    canExchange_ = canExchange;
    selectColor = canExchange ? UIColor_Extend::colorWithRGBHex(0xE6453C) : nullptr;
    buttonDownColor = canExchange ? UIColor_Extend::colorWithRGBHex(0xE6453C) : nullptr;
}

void ZUVSegment::setButtonDownLineHidden(bool hidden) {
    if (hidden && underlineContainer_) underlineContainer_->setHidden(true);
}

void ZUVSegment::setSelectIndex(int64_t index) {
    // A valid index also means that the row was built, so underlineContainer_ is set and needs no
    // check below.
    if (!buttonAt(index)) return;
    selectIndex_ = index;
    if (index != previousIndex_) {
        // Going from 0 to 2 deselects button 0 and selects button 2; previousIndex_ then becomes 2
        // for the next change.
        if (auto previous = buttonAt(previousIndex_)) previous->setSelected(false);
        buttonAt(index)->setSelected(true);
    }
    previousIndex_ = index;
    auto container = underlineContainer_;
    CGRect target = underlineFrameAt(index);
    UIView::animateWithDuration(kSegmentSelectAnimationDuration, [&] { container->setFrame(target); });
    // Comes last, so that a delegate reading the segment finds the new index and button states. A
    // delegate that no longer exists is skipped.
    if (auto delegate = delegate_.lock()) delegate->selectIndex(*this, index);
}

void ZUVSegment::changeSegumentAction(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (button) setSelectIndex(button->tag() - kButtonTagBase);
}

CGRect ZUVSegment::underlineFrameAt(int64_t index) const {
    double height = frame().size.height;
    // Index 2 with buttons 125 wide in a row 50 high gives x = 250 and y = 48.
    return CGRectMake(static_cast<double>(index) * buttonWidth_, height - kUnderlineHeight, buttonWidth_,
                      kUnderlineHeight);
}

std::shared_ptr<ZUVButton> ZUVSegment::buttonAt(int64_t index) const {
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // number.
    if (index < 0 || index >= static_cast<int64_t>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}
