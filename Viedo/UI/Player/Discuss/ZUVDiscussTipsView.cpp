/*
 * Runs a single-column picker whose rows come straight from arrayItems_, and reports phrases to a
 * weakly held delegate. The view is the picker's data source and delegate, so replacing the list
 * has to be followed by a reload. A new list and a user's selection both end in handItem, which
 * checks the row and makes the delegate call.
 */
#include "UI/Player/Discuss/ZUVDiscussTipsView.h"

#include <algorithm>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UILabel.h"
#include "UIScreen.h"

std::shared_ptr<ZUVDiscussTipsView> ZUVDiscussTipsView::create(CGRect frame) {
    return createObject<ZUVDiscussTipsView>([&](ZUVDiscussTipsView& view) { return view.initWithFrame(frame); });
}

const std::vector<std::string>& ZUVDiscussTipsView::defaultItems() {
    static const std::vector<std::string> items = {"厉害了，Word的哥！",     "蓝瘦！香菇！",
                                                   "全程高能笑哭！",         "沙发瓜子二锅头！",
                                                   "哈哈~简直太Pivra了！",   "看完整个人都懵逼了",
                                                   "裤子都脱了你就给我看这个？"};
    return items;
}

bool ZUVDiscussTipsView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    // The defaults are in place before the picker exists, so its first questions already find
    // rows. Nothing is reported to the delegate at this point.
    arrayItems_ = defaultItems();
    pickView_ = UIPickerView::create();
    auto self = std::static_pointer_cast<ZUVDiscussTipsView>(shared_from_this());
    // The view owns the picker, so the picker gets weak references back; strong ones would form a
    // cycle. Taking a shared pointer to itself requires that the view already has a shared owner.
    pickView_->setDataSource(std::weak_ptr<UIPickerViewDataSource>(self));
    pickView_->setDelegate(std::weak_ptr<UIPickerViewDelegate>(self));
    addSubview(pickView_);
    pickView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    return true;
}

void ZUVDiscussTipsView::setArrayItems(std::vector<std::string> items) {
    arrayItems_ = items.empty() ? defaultItems() : std::move(items);
    pickView_->reloadAllComponents();
    // The wheel shows the phrase that goes into the input.
    if (!arrayItems_.empty()) pickView_->selectRow(0, 0, false);
    // Selecting a row from code does not trigger didSelectRow in UIKit, so the first phrase is
    // reported explicitly.
    handItem(0);
}

void ZUVDiscussTipsView::handItem(int64_t row) {
    // The negative test comes first because -1 cast to an unsigned size would become a huge
    // number. A row outside the list is dropped silently, as is a phrase when the delegate has
    // gone.
    if (row < 0 || static_cast<std::size_t>(row) >= arrayItems_.size()) return;
    if (auto target = delegate()) target->discussTipsViewSelected(arrayItems_[static_cast<std::size_t>(row)]);
}

int64_t ZUVDiscussTipsView::numberOfComponentsInPickerView(const std::shared_ptr<UIPickerView>&) { return 1; }

int64_t ZUVDiscussTipsView::numberOfRowsInComponent(const std::shared_ptr<UIPickerView>&, int64_t) {
    return static_cast<int64_t>(arrayItems_.size());
}

std::optional<double> ZUVDiscussTipsView::widthForComponent(const std::shared_ptr<UIPickerView>&, int64_t) {
    // Leaves 20 points of the screen width free: a 375-point screen gives 355.
    return UIScreen::mainScreen()->bounds().size.width - 20;
}

std::optional<double> ZUVDiscussTipsView::rowHeightForComponent(const std::shared_ptr<UIPickerView>&, int64_t) {
    // The design height is adapted by changeHeight but never drops below the minimum: a result of
    // 33 becomes 40, while 55 stays 55.
    return std::max(ZUVCommonDefine::changeHeight(kRowDesignHeight), kMinimumRowHeight);
}

UIViewPtr ZUVDiscussTipsView::viewForRow(const std::shared_ptr<UIPickerView>&, int64_t row, int64_t,
                                         const UIViewPtr& view) {
    // The picker may offer a row view for reuse. If it is a label, only its text is replaced; null
    // or another kind of view leads to a new label.
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    if (!label) {
        label = UILabel::create();
        label->setFont(MakeSystemFont(kRowFontSize));
        label->setTextAlignment(NSTextAlignmentCenter);
    }
    if (row >= 0 && static_cast<std::size_t>(row) < arrayItems_.size())
        label->setText(arrayItems_[static_cast<std::size_t>(row)]);
    return label;
}

void ZUVDiscussTipsView::didSelectRow(const std::shared_ptr<UIPickerView>&, int64_t row, int64_t) { handItem(row); }
