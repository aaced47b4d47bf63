/*
 * Builds a section header or footer as a light grey view whose content view fills it, with an
 * optional background beneath and a title label made on first use. Both setters of content ask for
 * layout, and layoutSubviews stretches the parts to the bounds.
 */
#include "UITableViewHeaderFooterView.h"

std::shared_ptr<UITableViewHeaderFooterView> UITableViewHeaderFooterView::create(const std::string& reuseIdentifier) {
    return createObject<UITableViewHeaderFooterView>(
        [&](UITableViewHeaderFooterView& view) { return view.initWithReuseIdentifier(reuseIdentifier); });
}

bool UITableViewHeaderFooterView::initWithReuseIdentifier(const std::string& reuseIdentifier) {
    // The 320 by 22 size is only a start; layoutSubviews follows whatever bounds are set later.
    if (!UIView::initWithFrame(CGRectMake(0, 0, 320, 22))) return false;
    reuseIdentifier_ = reuseIdentifier;
    setBackgroundColor(UIColor::colorWithRGBValue(0xF7F7F7));
    contentView_ = UIView::create(bounds());
    addSubview(contentView_);
    return true;
}

std::shared_ptr<UILabel> UITableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = UILabel::create();
        textLabel_->setFont(UIFont::systemFontOfSize(14));
        textLabel_->setTextColor(UIColor::colorWithRGBValue(0x6D6D72));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

void UITableViewHeaderFooterView::setBackgroundView(const UIViewPtr& view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view) insertSubviewAtIndex(view, 0);
    setNeedsLayout();
}

void UITableViewHeaderFooterView::layoutSubviews() {
    UIView::layoutSubviews();
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    // Insets the title by 15 points left and right but keeps the full height.
    if (textLabel_) textLabel_->setFrame(CGRectInset(contentView_->bounds(), 15, 0));
}
