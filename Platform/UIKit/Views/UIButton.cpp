/*
 * Keeps a button's label, image view and background view in step with the content stored for its
 * current state. The setters write to per-state maps and then call updateContent, which looks up
 * what the current state should show, makes missing subviews and asks for layout. Changes of
 * control state and, for types other than custom, of tint take the same path. layoutSubviews later
 * places the subviews through the rectangle methods, two of which share placeContent. Sizes come
 * from the stored image and from the label, so the label must already hold the current text when
 * it is measured.
 */
#include "UIButton.h"

#include <algorithm>

namespace {

// The state is matched as a whole mask, not bit by bit: for highlighted plus selected, a value
// stored only under selected is passed over and the normal one is used. With neither present the
// result is a default T, which is null for the pointer maps.
template <class T>
T valueForState(const std::map<uint64_t, T>& values, uint64_t state) {
    auto it = values.find(state);
    if (it == values.end()) it = values.find(UIControlStateNormal);
    return it == values.end() ? T{} : it->second;
}

// Absence is passed separately from the value so that an empty title can be stored as a real entry
// that hides the normal title in that state. Erasing the normal entry also takes away the fallback
// of the other states.
template <class T>
void storeForState(std::map<uint64_t, T>& values, uint64_t state, const T& value, bool present) {
    if (present) values[state] = value;
    else values.erase(state);
}

// Offset of an element's edge insets along one axis: centred content moves by
// half the difference, content at an edge by the inset on that side.
double insetShift(int64_t alignment, double leading, double trailing) {
    // With insets of 10 leading and 4 trailing, centred content moves by (10 - 4) / 2 = 3, leading
    // content by 10 and trailing content by -4. The argument is a plain integer so that horizontal
    // and vertical alignments can share these numbers.
    switch (alignment) {
    case 1: return leading;     // left / top
    case 2: return -trailing;   // right / bottom
    case 3: return leading;     // fill
    default: return (leading - trailing) / 2;
    }
}

}  // namespace

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    auto button = create();
    button->type_ = type;
    // Runs after the type is set because the fallback title colour depends on it.
    button->updateContent();
    return button;
}

std::shared_ptr<UIButton> UIButton::create(CGRect frame) {
    return createObject<UIButton>([&](UIButton& button) { return button.initWithFrame(frame); });
}

bool UIButton::initWithFrame(CGRect frame) {
    if (!UIControl::initWithFrame(frame)) return false;
    setOpaque(false);
    return true;
}

void UIButton::setTitle(const std::optional<std::string>& title, uint64_t state) {
    storeForState(titles_, state, title.value_or(""), title.has_value());
    updateContent();
}

void UIButton::setTitleColor(const UIColorPtr& color, uint64_t state) {
    storeForState(titleColors_, state, color, color != nullptr);
    updateContent();
}

void UIButton::setAttributedTitle(const NSAttributedStringPtr& title, uint64_t state) {
    storeForState(attributedTitles_, state, title, title != nullptr);
    updateContent();
}

void UIButton::setImage(const UIImagePtr& image, uint64_t state) {
    storeForState(images_, state, image, image != nullptr);
    updateContent();
}

void UIButton::setBackgroundImage(const UIImagePtr& image, uint64_t state) {
    storeForState(backgroundImages_, state, image, image != nullptr);
    updateContent();
}

// Does its own lookup rather than using valueForState, because callers need to tell "no title"
// (nullopt) from a stored empty string.
std::optional<std::string> UIButton::titleForState(uint64_t state) const {
    auto it = titles_.find(state);
    if (it == titles_.end()) it = titles_.find(UIControlStateNormal);
    if (it == titles_.end()) return std::nullopt;
    return it->second;
}

// A stored colour wins over the defaults, including one stored for the normal state, so the type's
// own colours appear only when neither entry exists. Disabled is tested before highlighted and
// decides the colour when both bits are set.
UIColorPtr UIButton::titleColorForState(uint64_t state) const {
    if (auto color = valueForState(titleColors_, state)) return color;
    if (type_ == UIButtonTypeCustom) return UIColor::whiteColor();
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.56, 1);
    if (state & UIControlStateHighlighted) return tintColor()->colorWithAlphaComponent(0.2);
    return tintColor();
}

NSAttributedStringPtr UIButton::attributedTitleForState(uint64_t state) const {
    return valueForState(attributedTitles_, state);
}

UIImagePtr UIButton::imageForState(uint64_t state) const {
    return valueForState(images_, state);
}

UIImagePtr UIButton::backgroundImageForState(uint64_t state) const {
    return valueForState(backgroundImages_, state);
}

std::shared_ptr<UILabel> UIButton::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = UILabel::create();
        titleLabel_->setFont(UIFont::systemFontOfSize(15));
        titleLabel_->setLineBreakMode(NSLineBreakByTruncatingMiddle);
        addSubview(titleLabel_);
        // titleLabel_ is already assigned here, so the nested updateContent finds a label and does
        // not come back to create another. It also hides the new label if there is no title yet.
        updateContent();
    }
    return titleLabel_;
}

std::shared_ptr<UIImageView> UIButton::imageView() {
    if (!imageView_) {
        // The image view is given the image's size, cut to the content
        // area; a larger image is shrunk into it rather than drawn past the
        // button's edges.
        imageView_ = UIImageView::create();
        // Keeps the title above the image whichever view is made first; a label made later is
        // added on top anyway.
        if (titleLabel_) insertSubviewBelowSubview(imageView_, titleLabel_);
        else addSubview(imageView_);
        updateContent();
    }
    return imageView_;
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

bool UIButton::hasTitle() const {
    auto attributed = currentAttributedTitle();
    return (attributed && attributed->length() > 0) || !currentTitle().value_or("").empty();
}

// Must run after any change to the maps, the type or the control state, since the subviews hold
// copies of what was chosen last time. It can be entered again through titleLabel() and
// imageView(); the outer call then repeats the same assignments, which does no harm.
void UIButton::updateContent() {
    if (hasTitle() && !titleLabel_) titleLabel();  // adds the label, then comes back here
    if (titleLabel_) {
        if (auto attributed = currentAttributedTitle()) {
            titleLabel_->setAttributedText(attributed);
        } else {
            titleLabel_->setText(currentTitle().value_or(""));
            titleLabel_->setTextColor(currentTitleColor());
        }
        titleLabel_->setHidden(!hasTitle());
    }
    auto image = currentImage();
    if (image && !imageView_) imageView();
    if (imageView_) {
        imageView_->setImage(image);
        // A view with nothing to show is hidden, not removed, so it is ready when a later state
        // has an image again.
        imageView_->setHidden(!image);
    }
    auto background = currentBackgroundImage();
    if (background && !backgroundView_) {
        backgroundView_ = UIImageView::create();
        // Index 0 puts the background behind the image and title, even when those were added
        // earlier.
        insertSubviewAtIndex(backgroundView_, 0);
    }
    if (backgroundView_) {
        backgroundView_->setImage(background);
        backgroundView_->setHidden(!background);
    }
    // Title and image make the button's size under constraints.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

// Called by the UIControl setters once a flag has really changed, so state() already gives the new
// mask here.
void UIButton::stateDidChange() {
    updateContent();
}

void UIButton::tintColorDidChange() {
    // A custom button falls back to white, not to the tint, so its title colour cannot change
    // here.
    if (type_ != UIButtonTypeCustom) updateContent();
}

// Measures the text the label holds now, so updateContent has to have run for the current state
// first.
CGSize UIButton::titleSize() const {
    if (!titleLabel_ || !hasTitle()) return CGSizeZero;
    return titleLabel_->sizeThatFits(CGSizeZero);
}

CGSize UIButton::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : CGSizeZero;
}

CGRect UIButton::contentRectForBounds(CGRect bounds) const {
    return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_);
}

// Lays image and title side by side as one group. With a content width of 100, an image 20 wide
// and a title 50 wide, the centred group is 70 wide and starts at 15, which puts the title at 35.
// Right alignment starts it at 30, and fill starts it at 0 and widens the title to 80.
std::pair<CGRect, CGRect> UIButton::placeContent(CGRect content) const {
    CGSize image = imageSize(), title = titleSize();
    auto horizontal = contentHorizontalAlignment();
    auto vertical = contentVerticalAlignment();
    double width = content.size.width, height = content.size.height;
    // The image claims its width first and the title gets only the rest: an image 120 wide in a
    // content width of 100 is cut to 100 and leaves the title 0.
    image.width = std::min(image.width, width);
    title.width = horizontal == UIControlContentHorizontalAlignmentFill ? std::max(0.0, width - image.width)
                                                                        : std::min(title.width, std::max(0.0, width - image.width));
    double total = image.width + title.width;
    double x = content.origin.x;
    if (horizontal == UIControlContentHorizontalAlignmentCenter) x += (width - total) / 2;
    else if (horizontal == UIControlContentHorizontalAlignmentRight) x += width - total;

    // Image and title are placed vertically each on its own. In a height of 44, a centred element
    // 20 high sits 12 below the top; fill stretches it to all 44.
    auto verticalPlace = [&](double elementHeight) {
        double h = vertical == UIControlContentVerticalAlignmentFill ? height : std::min(elementHeight, height);
        double y = content.origin.y;
        if (vertical == UIControlContentVerticalAlignmentCenter) y += (height - h) / 2;
        else if (vertical == UIControlContentVerticalAlignmentBottom) y += height - h;
        return std::make_pair(y, h);
    };
    auto [imageY, imageH] = verticalPlace(image.height);
    auto [titleY, titleH] = verticalPlace(title.height);
    // The element insets are applied after the sizes are settled, so they move a rectangle without
    // resizing it, and moving the image does not push the title along.
    CGRect imageRect = CGRectMake(x + insetShift(horizontal, imageEdgeInsets_.left, imageEdgeInsets_.right),
                                  imageY + insetShift(vertical, imageEdgeInsets_.top, imageEdgeInsets_.bottom),
                                  image.width, imageH);
    CGRect titleRect = CGRectMake(x + image.width + insetShift(horizontal, titleEdgeInsets_.left, titleEdgeInsets_.right),
                                  titleY + insetShift(vertical, titleEdgeInsets_.top, titleEdgeInsets_.bottom),
                                  title.width, titleH);
    return {imageRect, titleRect};
}

CGRect UIButton::titleRectForContentRect(CGRect contentRect) const {
    return placeContent(contentRect).second;
}

CGRect UIButton::imageRectForContentRect(CGRect contentRect) const {
    return placeContent(contentRect).first;
}

void UIButton::layoutSubviews() {
    UIControl::layoutSubviews();
    // The frames go through the virtual rectangle methods, so an override in a subclass takes
    // effect here. Image and title must get the same content rectangle, or their shared placement
    // would no longer line up.
    CGRect content = contentRectForBounds(bounds());
    if (backgroundView_) backgroundView_->setFrame(backgroundRectForBounds(bounds()));
    if (imageView_) imageView_->setFrame(imageRectForContentRect(content));
    if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(content));
}

// Ignores the offered size. An image of 20 by 20, a title of 50 by 18 and content insets of 5 on
// each side give 80 by 30. Title and image insets are left out because they only shift their
// element.
CGSize UIButton::sizeThatFits(CGSize) const {
    CGSize image = imageSize(), title = titleSize();
    return {image.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
            std::max(image.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
}

CGSize UIButton::intrinsicContentSize() const {
    return sizeThatFits(CGSizeZero);
}
