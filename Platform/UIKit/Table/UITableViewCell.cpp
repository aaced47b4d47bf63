/*
 * Builds a table row from stacked subviews and keeps their frames in step with the row's state.
 * Setters for views and accessories store the new value, add or remove the subview concerned and
 * ask for layout; layoutSubviews then derives the frames from the bounds, accessory width,
 * separator height and swipe offset. The background goes in at index 0, while the selection view
 * and the delete button are inserted below contentView_, so contentView_ has to exist before
 * either. Labels, image view, selection view and delete button are made on demand, so they are
 * tested for null before use.
 */
#include "UITableViewCell.h"

#include <algorithm>
#include <cmath>

#include "UIBezierPath.h"
#include "UIGraphics.h"
#include "UIScreen.h"

namespace {

// Gap in points at the left of the content, after the image, on both sides of the accessory and as
// the separator's default left inset.
constexpr double kCellMargin = 15;
constexpr double kStandardAccessoryWidth = 13;
const std::uint32_t kSeparatorGrey = 0xC8C7CC;
const std::uint32_t kSelectedGrey = 0xD9D9D9;

// The chevron or tick drawn for a standard accessory type.
class CellAccessoryGlyph : public UIView {
public:
    static std::shared_ptr<CellAccessoryGlyph> create(UITableViewCellAccessoryType type) {
        auto glyph = createObject<CellAccessoryGlyph>(
            [](CellAccessoryGlyph& view) { return view.initWithFrame(CGRectMake(0, 0, kStandardAccessoryWidth, 13)); });
        glyph->type_ = type;
        // Only a thin line is stroked, so the row behind has to show through.
        glyph->setOpaque(false);
        // Touches on the glyph go to the row instead of stopping here.
        glyph->setUserInteractionEnabled(false);
        return glyph;
    }

    void drawRect(CGRect rect) override {
        auto context = UIGraphicsGetCurrentContext();
        if (!context) return;
        auto path = UIBezierPath::bezierPath();
        path->lineWidth = 2;
        if (type_ == UITableViewCellAccessoryCheckmark) {
            context->setStrokeColor(tintColor());
            // The points scale with the rect: at 13 by 13 the tick runs (1, 7.15), (5.2, 12), (12,
            // 1). The 1 point margins leave room for half of the 2 point stroke.
            path->moveToPoint({1, rect.size.height * 0.55});
            path->addLineToPoint({rect.size.width * 0.4, rect.size.height - 1});
            path->addLineToPoint({rect.size.width - 1, 1});
        } else {
            context->setStrokeColor(UIColor::colorWithRGBValue(0xC7C7CC));
            path->moveToPoint({rect.size.width * 0.3, 1});
            path->addLineToPoint({rect.size.width * 0.8, rect.size.height / 2});
            path->addLineToPoint({rect.size.width * 0.3, rect.size.height - 1});
        }
        path->stroke();
    }

private:
    UITableViewCellAccessoryType type_ = UITableViewCellAccessoryNone;
};

}  // namespace

std::shared_ptr<UITableViewCell> UITableViewCell::create(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    return createObject<UITableViewCell>(
        [&](UITableViewCell& cell) { return cell.initWithStyle(style, reuseIdentifier); });
}

// Creates the two subviews that layoutSubviews uses without a null check, so an override has to
// call this one and give up when it returns false.
bool UITableViewCell::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setLaysOutSubtreeAlone(true);
    setBackgroundColor(UIColor::whiteColor());
    contentView_ = UIView::create(bounds());
    addSubview(contentView_);
    separatorView_ = UIView::create();
    separatorView_->setBackgroundColor(UIColor::colorWithRGBValue(kSeparatorGrey));
    // Hidden to match separatorShown_, which starts false; setSeparator compares against that flag
    // to decide whether to lay out.
    separatorView_->setHidden(true);
    addSubview(separatorView_);
    separatorInset_ = UIEdgeInsetsMake(0, kCellMargin, 0, 0);
    return true;
}

// style_ is stored after initWithFrame has run, so a label asked for inside an overridden
// initWithFrame would be set up for the default style.
bool UITableViewCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!initWithFrame(CGRectMake(0, 0, 320, 44))) return false;
    style_ = style;
    reuseIdentifier_ = reuseIdentifier;
    return true;
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = UILabel::create();
        // The font is picked once, when the label is made; later calls return the same label with
        // whatever the caller has changed on it.
        textLabel_->setFont(UIFont::systemFontOfSize(style_ == UITableViewCellStyleSubtitle ? 16 : 17));
        textLabel_->setHighlightedTextColor(UIColor::whiteColor());
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
    if (style_ == UITableViewCellStyleDefault) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = UILabel::create();
        bool small = style_ == UITableViewCellStyleSubtitle;
        detailTextLabel_->setFont(UIFont::systemFontOfSize(small ? 12 : 17));
        detailTextLabel_->setTextColor(style_ == UITableViewCellStyleValue1 ? UIColor::colorWithRGBValue(0x8E8E93)
                                                                            : UIColor::blackColor());
        if (style_ == UITableViewCellStyleValue1) detailTextLabel_->setTextAlignment(NSTextAlignmentRight);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = UIImageView::create();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void UITableViewCell::setBackgroundView(const UIViewPtr& view) {
    if (backgroundView_ == view) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    // Index 0 keeps the background beneath the selection view, the delete button and the content.
    if (view) insertSubviewAtIndex(view, 0);
    setNeedsLayout();
}

// Asking for the view creates the grey default but does not show it; updateSelectionLook puts it
// into the row.
UIViewPtr UITableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = UIView::create();
        selectedBackgroundView_->setBackgroundColor(UIColor::colorWithRGBValue(kSelectedGrey));
    }
    return selectedBackgroundView_;
}

void UITableViewCell::setSelectedBackgroundView(const UIViewPtr& view) {
    // The old view has to leave first, because updateSelectionLook sees only the new one. Passing
    // null while the row is highlighted brings the grey default back.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateSelectionLook();
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    if (accessoryType_ == type) return;
    accessoryType_ = type;
    if (standardAccessoryView_) standardAccessoryView_->removeFromSuperview();
    standardAccessoryView_ = nullptr;
    if (type == UITableViewCellAccessoryDisclosureIndicator || type == UITableViewCellAccessoryCheckmark) {
        standardAccessoryView_ = CellAccessoryGlyph::create(type);
        // The glyph is made even while a custom accessory is in place, but stays out of the row;
        // setAccessoryView(nullptr) adds it later.
        if (!accessoryView_) addSubview(standardAccessoryView_);
    }
    setNeedsLayout();
}

void UITableViewCell::setAccessoryView(const UIViewPtr& view) {
    if (accessoryView_ == view) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = view;
    if (view) {
        // The glyph is only taken out of the row, not dropped, so it can return once the custom
        // view is cleared.
        if (standardAccessoryView_) standardAccessoryView_->removeFromSuperview();
        addSubview(view);
    } else if (standardAccessoryView_) {
        addSubview(standardAccessoryView_);
    }
    setNeedsLayout();
}

UIViewPtr UITableViewCell::currentAccessoryView() const {
    return accessoryView_ ? accessoryView_ : standardAccessoryView_;
}

// Counts a margin on each side: a 13 point glyph takes 13 + 2 * 15 = 43 points from the content.
// Without an accessory the content gets the full width.
double UITableViewCell::accessoryWidth() const {
    auto accessory = currentAccessoryView();
    if (!accessory) return 0;
    return accessory->frame().size.width + 2 * kCellMargin;
}

void UITableViewCell::setSelectedAnimated(bool selected, bool) {
    selected_ = selected;
    updateSelectionLook();
}

void UITableViewCell::setHighlightedAnimated(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

// Selected and highlighted share one look, so clearing one of them leaves the row lit while the
// other is still set. Changing selectionStyle does not call this; the new style counts from the
// next state change.
void UITableViewCell::updateSelectionLook() {
    bool shown = (selected_ || highlighted_) && selectionStyle != UITableViewCellSelectionStyleNone;
    if (shown) {
        auto view = selectedBackgroundView();
        // The superview test avoids inserting the view again when it already shows, for example
        // when a highlighted row becomes selected.
        if (view->superview().get() != this) insertSubviewBelowSubview(view, contentView_);
        // Sized here as well as in layoutSubviews, since no layout pass is requested when the view
        // appears.
        view->setFrame(bounds());
    } else if (selectedBackgroundView_) {
        selectedBackgroundView_->removeFromSuperview();
    }
    for (const auto& label : {textLabel_, detailTextLabel_}) {
        if (label) label->setHighlighted(shown);
    }
}

void UITableViewCell::setEditingAnimated(bool editing, bool) {
    editing_ = editing;
    setNeedsLayout();
}

void UITableViewCell::setSeparatorInset(UIEdgeInsets inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

void UITableViewCell::setSeparator(bool shown, const UIColorPtr& color) {
    // The table sets it on every row it places, at each scroll step: only
    // a separator shown or hidden lays the row out again.
    const bool changed = shown != separatorShown_;
    separatorShown_ = shown;
    separatorView_->setHidden(!shown);
    // A null colour keeps the one already set.
    if (color) separatorView_->setBackgroundColor(color);
    if (changed) setNeedsLayout();
}

// One device pixel in points, so 0.5 at a scale of 2; a hidden separator gives its height back to
// the content.
double UITableViewCell::separatorHeight() const {
    return separatorShown_ ? 1 / UIScreen::mainScreen()->scale() : 0;
}

// A positive offset is clamped to 0, so content never moves right. The button exists only while
// the offset is negative: the first negative value creates it, and 0 removes and drops it.
void UITableViewCell::setSwipeOffset(double offset, const std::string& deleteTitle) {
    swipeOffset_ = std::min(0.0, offset);
    if (swipeOffset_ < 0 && !deleteButton_) {
        deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        deleteButton_->setBackgroundColor(UIColor::colorWithRGBValue(0xFF3B30));
        deleteButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        insertSubviewBelowSubview(deleteButton_, contentView_);
    }
    if (deleteButton_) {
        // Set on each call while the button exists, so a changed title shows during the same
        // swipe.
        deleteButton_->setTitle(deleteTitle, UIControlStateNormal);
        if (swipeOffset_ == 0) {
            deleteButton_->removeFromSuperview();
            deleteButton_ = nullptr;
        }
    }
    // Lays out at once instead of waiting for the next pass, so content, accessory and button move
    // together with the offset.
    layoutSubviews();
}

// Clears selection, highlight and swipe only. Text, image and accessory keep their old values, so
// whoever fills the cell has to set them anew; an override should call this one too.
void UITableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    setSwipeOffset(0, {});
}

// Works from the outside in: the content frame needs the separator height and accessory width, and
// the labels need the finished content frame. For 320 by 44 at scale 2 with a separator and a
// chevron, the content is 277 by 43.5 and the chevron sits at x 292, y 15.
void UITableViewCell::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect bounds = this->bounds();
    double separator = separatorHeight();
    double contentHeight = std::max(0.0, bounds.size.height - separator);
    double accessory = accessoryWidth();
    CGRect content = CGRectMake(swipeOffset_, 0, std::max(0.0, bounds.size.width - accessory), contentHeight);
    contentView_->setFrame(content);
    if (backgroundView_) backgroundView_->setFrame(bounds);
    if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) selectedBackgroundView_->setFrame(bounds);
    if (auto view = currentAccessoryView()) {
        CGSize size = view->frame().size;
        // The accessory keeps its own size and moves with the swipe, though it lies outside
        // contentView_.
        view->setFrame(CGRectMake(bounds.size.width - kCellMargin - size.width + swipeOffset_,
                                  std::round((contentHeight - size.height) / 2), size.width, size.height));
    }
    if (deleteButton_) {
        // The button stays at the right edge and grows once the swipe passes its normal width: an
        // offset of -30 gives 74 points, -100 gives 100.
        double width = std::max(kDeleteButtonWidth, -swipeOffset_);
        deleteButton_->setFrame(CGRectMake(bounds.size.width - width, 0, width, contentHeight));
    }
    separatorView_->setFrame(CGRectMake(separatorInset_.left, bounds.size.height - separator,
                                        std::max(0.0, bounds.size.width - separatorInset_.left - separatorInset_.right),
                                        separator));
    layoutStandardSubviews(contentView_->bounds());
}

// Places the image first, then shares what is left between the labels. An image view without an
// image takes no room, so the text starts at the margin.
void UITableViewCell::layoutStandardSubviews(CGRect content) {
    double x = kCellMargin;
    if (imageView_ && imageView_->image()) {
        CGSize size = imageView_->image()->size();
        imageView_->setFrame(CGRectMake(x, std::round((content.size.height - size.height) / 2), size.width, size.height));
        x += size.width + kCellMargin;
    }
    double right = content.size.width - kCellMargin;
    double width = std::max(0.0, right - x);
    CGSize textSize = textLabel_ ? textLabel_->sizeThatFits({width, content.size.height}) : CGSizeZero;
    CGSize detailSize = detailTextLabel_ ? detailTextLabel_->sizeThatFits({width, content.size.height}) : CGSizeZero;
    switch (style_) {
    case UITableViewCellStyleDefault:
        if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, width, content.size.height));
        break;
    case UITableViewCellStyleValue1:
    case UITableViewCellStyleValue2: {
        // The detail label is served first and the main text shrinks. With 247 points free and a
        // 60 point detail, the text gets 247 - 60 - 6 = 181; a detail as wide as the row leaves it
        // 0.
        double detailWidth = std::min(detailSize.width, width);
        if (detailTextLabel_) {
            detailTextLabel_->setFrame(CGRectMake(right - detailWidth, 0, detailWidth, content.size.height));
        }
        if (textLabel_) {
            textLabel_->setFrame(CGRectMake(x, 0, std::max(0.0, width - detailWidth - (detailWidth > 0 ? 6 : 0)),
                                            content.size.height));
        }
        break;
    }
    case UITableViewCellStyleSubtitle: {
        // Centres both labels as one block: heights 20 and 15 in 43.5 points give a top of 4, with
        // the detail at 24. A missing label counts as height 0.
        double top = std::round((content.size.height - textSize.height - detailSize.height) / 2);
        if (textLabel_) textLabel_->setFrame(CGRectMake(x, top, width, textSize.height));
        if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(x, top + textSize.height, width, detailSize.height));
        break;
    }
    }
}
