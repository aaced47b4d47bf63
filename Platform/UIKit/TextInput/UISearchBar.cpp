/*
 * Wraps one text field, serving as both its delegate and its action target, and passes what it
 * hears to the search bar's own delegate. Begin, end and return arrive through the text field
 * delegate methods, while text changes arrive through an action looked up by name. initWithFrame
 * builds the field that the text, font and responder calls forward to, so it has to run before
 * them. The bar's delegate is held weakly and locked for each event, so events are dropped once it
 * is gone.
 */
#include "UISearchBar.h"

namespace {

// The field sits inside the band with these margins, as on the phone.
constexpr double kSearchFieldInsetX = 8;
constexpr double kSearchFieldHeight = 28;
constexpr double kSearchIconSide = 14;

}  // namespace

std::shared_ptr<UISearchBar> UISearchBar::create(CGRect frame) {
    return createObject<UISearchBar>([&](UISearchBar& bar) { return bar.initWithFrame(frame); });
}

bool UISearchBar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedBar();
    searchField_ = UITextField::create();
    searchField_->setBackgroundColor(UIColor::whiteColor());
    searchField_->setFont(UIFont::systemFontOfSize(14));
    searchField_->layer()->setCornerRadius(5);
    searchField_->traits.returnKeyType = UIReturnKeySearch;
    // The view is 10 wider than the icon's 14; centring leaves 5 free on each side, between the
    // field's edge and the text.
    searchIcon_ = UIImageView::create(CGRectMake(0, 0, kSearchIconSide + 10, kSearchIconSide));
    searchIcon_->setContentMode(UIViewContentModeCenter);
    searchField_->setLeftView(searchIcon_);
    searchField_->setLeftViewMode(UITextFieldViewModeAlways);
    searchField_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    // The bar owns the field, so the field gets only a weak reference back; a strong one would
    // keep both alive.
    searchField_->setDelegate(std::weak_ptr<UITextFieldDelegate>(std::static_pointer_cast<UITextFieldDelegate>(self)));
    searchField_->addTarget(self, "searchFieldChanged:", UIControlEventEditingChanged);
    addSubview(searchField_);
    // Paints the default band at once, while barTintColor still reports null.
    setBarTintColor(nullptr);
    return true;
}

std::shared_ptr<UISearchBar> UISearchBar::sharedBar() {
    return std::static_pointer_cast<UISearchBar>(shared_from_this());
}

bool UISearchBar::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<UISearchBar> actions{{"searchFieldChanged:", &UISearchBar::searchFieldChanged}};
    // The table is tried first; other names fall through to UIView.
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void UISearchBar::setBarTintColor(const UIColorPtr& color) {
    barTintColor_ = color;
    setBackgroundColor(color ? color : UIColor::colorWithWhite(0.79, 1));
}

void UISearchBar::setSearchIconImage(const UIImagePtr& image) { searchIcon_->setImage(image); }

void UISearchBar::layoutSubviews() {
    CGRect bounds = this->bounds();
    // A bar 320 by 44 gets a field 304 by 28 at y 8. One only 20 high gets a field 20 high at y 0,
    // and a width under 16 gives a field of zero width, not a negative one.
    double height = std::min(kSearchFieldHeight, bounds.size.height);
    searchField_->setFrame(CGRectMake(kSearchFieldInsetX, (bounds.size.height - height) / 2,
                                      std::max(0.0, bounds.size.width - 2 * kSearchFieldInsetX), height));
}

bool UISearchBar::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) {
    auto delegate = delegate_.lock();
    // Without a delegate nobody objects, so editing may begin.
    return !delegate || delegate->searchBarShouldBeginEditing(sharedBar());
}

void UISearchBar::textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) {
    if (auto delegate = delegate_.lock()) delegate->searchBarTextDidBeginEditing(sharedBar());
}

void UISearchBar::textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {
    if (auto delegate = delegate_.lock()) delegate->searchBarTextDidEndEditing(sharedBar());
}

bool UISearchBar::textFieldShouldReturn(const std::shared_ptr<UITextField>&) {
    if (auto delegate = delegate_.lock()) delegate->searchBarSearchButtonClicked(sharedBar());
    // The keyboard stays unless the delegate put it away.
    return false;
}

void UISearchBar::searchFieldChanged(const NSObjectPtr&) {
    // The delegate receives the field's whole text, not just the part that changed.
    if (auto delegate = delegate_.lock()) delegate->textDidChange(sharedBar(), searchField_->text());
}
