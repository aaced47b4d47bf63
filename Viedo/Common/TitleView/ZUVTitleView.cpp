/*
 * Builds a row of title buttons and keeps its selection in step with a paged scroll view. setItems
 * sizes the row from the measured titles, then creates the buttons, the underline and the
 * hairline, all from the appearance held at that moment. A tap changes the selection at once,
 * tells the owner and mutes scroll reports until scrollContentViewDidEnd. A drag is measured as a
 * fraction of a page away from selectIndex_; that fraction blends the two titles concerned until
 * the neighbour is almost reached and becomes the selection.
 */
#include "Common/TitleView/ZUVTitleView.h"

#include <algorithm>
#include <cmath>

#include "Common/Badge/UIView+Badge.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

constexpr double kTitleDotCenterX = 47;
constexpr double kTitleDotCenterY = 11;
constexpr double kTitleTapAnimationDuration = 0.25;

double titleScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The title item a message type marks: likes the first, comments the
// second, official notices the third.
int64_t titleIndexForMsgType(int64_t msgType) {
    if (msgType == 3) return 2;
    if (msgType == 2) return 1;
    // Types other than 2 and 3, unknown ones included, end up at the first title.
    return 0;
}

}  // namespace

std::shared_ptr<ZUVTitleView> ZUVTitleView::create(CGRect frame) {
    return createObject<ZUVTitleView>([&](ZUVTitleView& view) { return view.initWithFrame(frame); });
}

bool ZUVTitleView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    appearance_ = ZUVTitleViewAppearance::create();
    // Layout and colouring read appearance_ without a check, so a view that has none must not come
    // into use.
    return appearance_ != nullptr;
}

bool ZUVTitleView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key has to match the action string that setupItems passes to addTarget; other names go
    // on to the base class.
    static const ActionTable<ZUVTitleView> actions{{"clickButtonItem:", &ZUVTitleView::clickButtonItem}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

std::shared_ptr<UIView> ZUVTitleView::moveLine() {
    // The line outlives setItems, which only takes it out of the row, so a rebuilt row gets the
    // same view back with its old colour.
    if (!moveLine_) {
        moveLine_ = UIView::create();
        moveLine_->setBackgroundColor(appearance_->colorSelected);
    }
    return moveLine_;
}

std::shared_ptr<UIButton> ZUVTitleView::buttonAt(int64_t index) const {
    // Tested while still signed: a negative index cast to size_t would become a huge one. Callers
    // rely on null for "no such title".
    if (index < 0 || index >= static_cast<int64_t>(buttonItems_.size())) return nullptr;
    return buttonItems_[static_cast<std::size_t>(index)];
}

double ZUVTitleView::titleWidth(const std::string& title) const {
    return NSString_Extension::sizeWithFont(title, appearance_->titleFont).width;
}

// Titles 60 and 80 wide with a margin of 20 give a total of 160; in 375 available points the row
// starts at x = 107.5. A row wider than the available width gets a negative x and sticks out
// equally on both sides. The list must not be empty, because size() - 1 is unsigned; both callers
// return early in that case.
void ZUVTitleView::adjustSelfFrameWithTitles(const std::vector<std::string>& titles) {
    double total = 0;
    for (const auto& title : titles) total += titleWidth(title);
    total += static_cast<double>(appearance_->margin) * static_cast<double>(titles.size() - 1);
    double screenWidth = titleScreenWidth();
    double available = appearance_->superMaxWidth < screenWidth ? appearance_->superMaxWidth : screenWidth;
    selfFrame_ = CGRectMake((available - total) / 2, 0, total, kHeight);
    setFrame(selfFrame_);
}

void ZUVTitleView::setItems(const std::vector<std::string>& items) {
    if (items.empty()) return;
    for (const auto& subview : subviews()) subview->removeFromSuperview();
    buttonItems_.clear();

    // Comes before setupItems, because the buttons take their height from selfFrame_. The
    // underline in turn needs the first button's frame, so it follows the buttons.
    adjustSelfFrameWithTitles(items);
    items_ = items;
    selectIndex_ = 0;

    setupItems();
    setupItemScale();
    setupMoveLine();
    setupSeperateLine();
    buttonItems_.front()->setTitleColor(appearance_->colorSelected, UIControlStateNormal);
}

// Reads the frame of the button before it, so buttons have to be laid out in ascending order. With
// widths 60 and 80 and a margin of 20 they start at x = 0 and x = 80.
void ZUVTitleView::layoutButtonAt(std::size_t index, const std::string& title) {
    const auto& button = buttonItems_[index];
    double x = 0;
    if (index > 0) {
        CGRect previous = buttonItems_[index - 1]->frame();
        x = previous.origin.x + previous.size.width + static_cast<double>(appearance_->margin);
    }
    button->setFrame(CGRectMake(x, 0, titleWidth(title), selfFrame_.size.height));
}

void ZUVTitleView::setupItems() {
    auto self = std::static_pointer_cast<ZUVTitleView>(sharedView());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(items_[i], UIControlStateNormal);
        button->titleLabel()->setFont(appearance_->titleFont);
        button->setTitleColor(appearance_->colorNormal, UIControlStateNormal);
        button->setTag(kItemTagBase + static_cast<int64_t>(i));
        button->addTarget(self, "clickButtonItem:", UIControlEventTouchUpInside);
        // Stored before the layout call, which finds the button and its predecessor through
        // buttonItems_.
        buttonItems_.push_back(button);
        layoutButtonAt(i, items_[i]);
        addSubview(button);
    }
}

void ZUVTitleView::setupItemScale() {
    if (!appearance_->isNeedScale) return;
    double scale = appearance_->maxScaleRatio;
    // The first button, because setItems has just reset the selection to 0.
    buttonItems_.front()->setTransform(CGAffineTransformMakeScale(scale, scale));
}

void ZUVTitleView::setupMoveLine() {
    if (!appearance_->isShowBottomLine) return;
    CGRect first = buttonItems_.front()->frame();
    double height = appearance_->bottomLineHeight;
    auto line = moveLine();
    // With the default height of 2 the line lies at y = 42, flush with the bottom of the 44-point
    // row.
    line->setFrame(CGRectMake(first.origin.x, kHeight - height, first.size.width, height));
    addSubview(line);
}

void ZUVTitleView::setupSeperateLine() {
    if (!appearance_->isShowSeperateLine) return;
    auto hairline = UIView::create();
    hairline->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    // Added to the row first, since constraints against the row need both views in one hierarchy.
    addSubview(hairline);
    auto self = sharedView();
    // The row is only as wide as its titles, so the hairline takes the screen's width and extends
    // past the row on both sides.
    double width = titleScreenWidth();
    hairline->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(self);
        make.centerX.equalTo(self);
        make.height.equalTo(0.5);
        make.width.equalTo(width);
    });
}

void ZUVTitleView::clickButtonItem(const NSObjectPtr& sender) {
    auto tapped = std::dynamic_pointer_cast<UIButton>(sender);
    if (!tapped) return;
    int64_t index = tapped->tag() - kItemTagBase;
    if (index == selectIndex_) {
        // No page scroll follows a tap on the open page, so none may be
        // waited for: the next drag must still move the row.
        if (clickCompletion) clickCompletion(index, true);
        return;
    }
    // Raised before the block runs, because the owner may scroll its pages from inside it and
    // those reports must already be ignored. The owner has to call scrollContentViewDidEnd
    // afterwards, or drags stay ignored.
    isClikedChange_ = true;
    // Fetched before setSelectIndex overwrites selectIndex_; the recolouring and the scale
    // animation still need the title that loses the selection.
    auto previous = buttonAt(selectIndex_);
    tapped->setTitleColor(appearance_->colorSelected, UIControlStateNormal);
    if (previous) previous->setTitleColor(appearance_->colorNormal, UIControlStateNormal);
    setSelectIndex(index);
    if (clickCompletion) clickCompletion(selectIndex_, false);

    if (appearance_->isNeedScale) {
        double scale = appearance_->maxScaleRatio;
        UIView::animateWithDuration(kTitleTapAnimationDuration, [&] {
            if (previous) previous->setTransform(CGAffineTransformIdentity);
            tapped->setTransform(CGAffineTransformMakeScale(scale, scale));
        });
    }
    if (appearance_->isShowBottomLine) {
        auto line = moveLine();
        CGRect target = tapped->frame();
        UIView::animateWithDuration(kTitleTapAnimationDuration, [&] {
            CGRect frame = line->frame();
            frame.origin.x = target.origin.x;
            frame.size.width = target.size.width;
            line->setFrame(frame);
        });
    }
}

void ZUVTitleView::setSelectIndex(int64_t index) {
    // The size is cast before the subtraction, so an empty row gives -1 and refuses index 0 too.
    if (index < 0 || index > static_cast<int64_t>(buttonItems_.size()) - 1) return;
    // Stored before the dot is cleared, because hiddenDotByMsgType ignores its argument and works
    // on selectIndex_. Message types exist for the first three titles only, hence the limit of 2.
    selectIndex_ = index;
    if (isNotifyCenter && index <= 2) hiddenDotByMsgType(index + 1);
}

void ZUVTitleView::scrollContentView(const std::shared_ptr<UIScrollView>& scrollView, double offsetX) {
    if (isClikedChange_ || !scrollView) return;
    double pageWidth = scrollView->frame().size.width;
    // A scroll view without a width yet would make the division below meaningless.
    if (pageWidth <= 0) return;
    // With pages 375 wide and title 1 selected, the base is 375. An offset of 450 gives progress
    // 0.2 towards title 2, an offset of 300 gives 0.2 back towards title 0.
    double base = pageWidth * static_cast<double>(selectIndex_);
    bool back = base > offsetX;
    auto progress = static_cast<float>(std::fabs(offsetX - base) / pageWidth);
    scrollSuperTarget(scrollView, progress, back);
}

void ZUVTitleView::scrollContentViewDidEnd() { isClikedChange_ = false; }

void ZUVTitleView::scrollSuperTarget(const std::shared_ptr<UIScrollView>& scrollView, float progress, bool back) {
    (void)scrollView;
    int64_t last = static_cast<int64_t>(items_.size()) - 1;
    // Bouncing past the first or last page has no neighbour to blend with.
    if ((!back && selectIndex_ >= last) || (back && selectIndex_ <= 0)) return;
    int64_t neighbour = back ? selectIndex_ - 1 : selectIndex_ + 1;
    // From here on progress is measured from the new title. With 375-point pages, offset 372 is
    // 0.992 from page 0 and selects title 1; offset 373 is then 0.005 back from page 1, which the
    // 0.01 limit below ignores. One report moves the selection by one title at most.
    if (progress >= 0.99f) {
        setSelectIndex(neighbour);
        return;
    }
    if (progress <= 0.01f) return;
    auto source = buttonAt(selectIndex_);
    auto target = buttonAt(neighbour);
    if (!source || !target) return;
    scrollChangeColorGradientProgress(progress, source, target);
    scrollChangeTitleMoveLinePositionProgress(progress, source, target, appearance_->animation);
}

void ZUVTitleView::scrollChangeColorGradientProgress(float progress, const std::shared_ptr<UIButton>& source,
                                                     const std::shared_ptr<UIButton>& target) {
    auto normal = UIColor_Extend::rgb(*appearance_->colorNormal);
    auto selected = UIColor_Extend::rgb(*appearance_->colorSelected);
    double delta[3];
    // Channels run from 0 to 255 and are divided only when the colour is made. With the default
    // colours red goes from 230 to 151: at progress 0.25 the delta is 19.75, so the source has
    // 210.25 and the target 170.75.
    for (int c = 0; c < 3; ++c) delta[c] = (selected[c] - normal[c]) * progress;
    source->setTitleColor(UIColor::colorWithRed((selected[0] - delta[0]) / 255, (selected[1] - delta[1]) / 255,
                                                (selected[2] - delta[2]) / 255, 1),
                          UIControlStateNormal);
    target->setTitleColor(UIColor::colorWithRed((normal[0] + delta[0]) / 255, (normal[1] + delta[1]) / 255,
                                                (normal[2] + delta[2]) / 255, 1),
                          UIControlStateNormal);
    if (appearance_->isNeedScale) {
        // What the source loses the target gains: at ratio 1.2 and progress 0.5 both stand at 1.1.
        double grow = (appearance_->maxScaleRatio - 1) * progress;
        double shrunk = appearance_->maxScaleRatio - grow;
        source->setTransform(CGAffineTransformMakeScale(shrunk, shrunk));
        target->setTransform(CGAffineTransformMakeScale(1 + grow, 1 + grow));
    }
}

void ZUVTitleView::scrollChangeTitleMoveLinePositionProgress(float progress, const std::shared_ptr<UIButton>& source,
                                                             const std::shared_ptr<UIButton>& target,
                                                             bool animation) {
    CGRect from = source->frame();
    CGRect to = target->frame();
    double p = progress;
    // Plain sliding: x and width are interpolated linearly. From x 0, width 60 to x 80, width 80,
    // half way gives x 40, width 70.
    if (!animation) {
        if (!appearance_->isShowBottomLine) return;
        auto line = moveLine();
        CGRect frame = line->frame();
        frame.size.width = from.size.width + (to.size.width - from.size.width) * p;
        frame.origin.x = from.origin.x + (to.origin.x - from.origin.x) * p;
        line->setFrame(frame);
        return;
    }

    // The line grows from the source title towards the target until half
    // way, then shrinks onto the target.
    auto measure = UILabel::create();
    measure->setFont(appearance_->titleFont);
    measure->setText(source->titleForState(UIControlStateNormal).value_or(""));
    measure->sizeToFit();
    double sourceTextWidth = measure->frame().size.width;
    double distance = to.origin.x - from.origin.x;
    // Holds for progress 1 or for two titles at the same x. A zero distance must not reach the
    // sign test below, which would take it for a move to the left.
    if (distance * p == distance) return;
    double margin = static_cast<double>(appearance_->margin);
    // Runs from -1 at the start through 0 half way to 1 at the end.
    double stretch = 2 * p - 1;
    double width = 0;
    double x = 0;
    if (distance * p > 0) {
        // Moving right, source x 0, width 60, target x 80, width 80, margin 20. At 0.25 the left
        // edge stays at 0 and the width is 60 + 0.5 * 100 = 110. At 0.75 the width is 160 - 0.5 *
        // 80 = 120 and x is 42, so the right edge stays at 162 while the left one catches up.
        if (p < 0.5) {
            width = sourceTextWidth + 2 * p * (to.size.width + margin);
            x = from.origin.x;
        } else {
            width = sourceTextWidth + to.size.width + margin - stretch * (sourceTextWidth + margin);
            x = from.origin.x + stretch * (sourceTextWidth + margin) + 2;
        }
    } else {
        // Moving left mirrors this. From x 80, width 80 to x 0, width 60, progress 0.25 gives
        // width 120 at x 40: the right edge stays at 160 while the left one advances. From half
        // way on x rests on the target and the width shrinks.
        if (p < 0.5) {
            width = sourceTextWidth + 2 * p * (to.size.width + margin);
            x = to.origin.x - stretch * (to.size.width - from.size.width + sourceTextWidth + margin);
        } else {
            width = sourceTextWidth + to.size.width + margin - stretch * (sourceTextWidth + margin) - 2;
            x = to.origin.x;
        }
    }
    auto line = moveLine();
    CGRect frame = line->frame();
    frame.origin.x = x;
    frame.size.width = width;
    line->setFrame(frame);
}

void ZUVTitleView::congigSelectItem(int64_t index) {
    auto chosen = buttonAt(index);
    if (!chosen) return;
    // setItems leaves the first title highlighted, so that is the one to reset. It goes before the
    // chosen title is coloured, so that index 0 still ends up in the selected colour.
    buttonItems_.front()->setTitleColor(appearance_->colorNormal, UIControlStateNormal);
    chosen->setTitleColor(appearance_->colorSelected, UIControlStateNormal);
    auto line = moveLine();
    CGRect frame = line->frame();
    frame.origin.x = chosen->frame().origin.x;
    line->setFrame(frame);
    setSelectIndex(index);
}

void ZUVTitleView::updateTitles(const std::vector<std::string>& titles) {
    if (titles.empty() || buttonItems_.empty()) return;
    std::size_t count = std::min(titles.size(), buttonItems_.size());
    // Cut to the existing buttons, so that surplus titles do not widen the row.
    std::vector<std::string> shown(titles.begin(), titles.begin() + static_cast<std::ptrdiff_t>(count));
    adjustSelfFrameWithTitles(shown);
    for (std::size_t i = 0; i < count; ++i) {
        buttonItems_[i]->setTitle(titles[i], UIControlStateNormal);
        layoutButtonAt(i, titles[i]);
    }
    if (appearance_->isShowBottomLine) {
        CGRect first = buttonItems_.front()->frame();
        double height = appearance_->bottomLineHeight;
        moveLine()->setFrame(CGRectMake(first.origin.x, kHeight - height, first.size.width, height));
    }
}

void ZUVTitleView::showDotByMsgType(int64_t msgType) {
    auto button = buttonAt(titleIndexForMsgType(msgType));
    // A row with fewer titles than the type needs, such as type 3 in a row of two, shows nothing.
    if (!button) return;
    auto badge = UIView_Badge::badgeView(button);
    badge->setPosition(MBadgePositionCustom);
    badge->setCenterBadge(CGPointMake(kTitleDotCenterX, kTitleDotCenterY));
    badge->setMinDiameter(1);
    badge->setBadgeColor(UIColor::whiteColor());
    badge->setFont(UIFont::systemFontOfSize(0));
    // A blank leaves no visible character, so the badge appears as a bare dot.
    badge->setBadgeDesc(" ");
}

void ZUVTitleView::hiddenDotByMsgType(int64_t msgType) {
    (void)msgType;
    // Reads the current selection, so a caller that changes it must store the new index first.
    if (auto button = buttonAt(selectIndex_)) UIView_Badge::badgeView(button)->setBadgeDesc("");
}

void ZUVTitleView::hiddenAllDot() {
    for (const auto& button : buttonItems_) UIView_Badge::badgeView(button)->setBadgeDesc("");
}
