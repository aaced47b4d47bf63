/*
 * Shows a row of tags in a sideways scrolling collection view that fills this view apart from the
 * side insets. setLabels swaps the stored vector and reloads, and the data source and layout
 * callbacks then read count, text and width from that same vector. Cell text, chip size and taps
 * all look their tag up through labelAt, which answers null for an index outside the vector. A tap
 * climbs to the owning controller and pushes the tag's list on its navigation controller.
 */
#include "UI/Player/ZUVVideoTagsView.h"

#include <algorithm>

#include "Common/Helpers/UIView+OwningController.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "UI/Home/ZUVVideoListTagController.h"
#include "UI/Player/Info/ZUVCollectionViewLabelCell.h"
#include "UICollectionViewFlowLayout.h"
#include "UINavigationController.h"
#include "UIViewController.h"

std::shared_ptr<ZUVVideoTagsView> ZUVVideoTagsView::create(CGRect frame) {
    return createObject<ZUVVideoTagsView>([&](ZUVVideoTagsView& view) { return view.initWithFrame(frame); });
}

bool ZUVVideoTagsView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->alwaysBounceHorizontal = true;
    collectionView_->scrollsToTop = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVCollectionViewLabelCell>(
        ZUVCollectionViewLabelCell::kReuseIdentifier);
    // shared_from_this needs a shared_ptr that already owns the view, so this set-up cannot move
    // into a constructor. The collection view gets weak pointers because this view owns it; strong
    // ones would form a cycle.
    auto self = std::static_pointer_cast<ZUVVideoTagsView>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(self);
        make.left.equalTo(self).offset(kSideInset);
        make.right.equalTo(self).offset(-kSideInset);
    });
    return true;
}

void ZUVVideoTagsView::setLabels(std::vector<std::shared_ptr<ZUVVideoLabel>> labels) {
    labels_ = std::move(labels);
    collectionView_->reloadData();
}

double ZUVVideoTagsView::chipWidth(const std::string& text) {
    // Built on the first call and kept. The size comes from the cell class, so a change there
    // carries over into the chip widths.
    static const auto font = MakeSystemFont(ZUVCollectionViewLabelCell::kFontSize);
    // A text measured 35 wide gives 35 + 20 = 55; one measured 12 wide gives 32, which is raised
    // to 40.
    return std::max(NSString_Extension::sizeWithFont(text, font).width + kChipPadding, kMinimumChipWidth);
}

std::shared_ptr<ZUVVideoLabel> ZUVVideoTagsView::labelAt(NSIndexPath indexPath) const {
    const auto index = static_cast<std::size_t>(indexPath.item());
    // The sign test comes first because a negative item turns into a huge index in the cast. With
    // three labels, items 0 to 2 give a label and item 3 gives null.
    return indexPath.item() >= 0 && index < labels_.size() ? labels_[index] : nullptr;
}

int64_t ZUVVideoTagsView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(labels_.size());
}

UICollectionViewCellPtr ZUVVideoTagsView::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                 NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVCollectionViewLabelCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVCollectionViewLabelCell::kReuseIdentifier, indexPath));
    auto label = labelAt(indexPath);
    // The text is set even without a label, since a reused cell would otherwise keep the text of
    // its former tag.
    if (cell) cell->label()->setText(label ? label->label : std::string());
    return cell;
}

std::optional<CGSize> ZUVVideoTagsView::sizeForItemAtIndexPath(const Collection& collectionView, const Layout&,
                                                                NSIndexPath indexPath) {
    auto label = labelAt(indexPath);
    return CGSizeMake(chipWidth(label ? label->label : std::string()), collectionView->bounds().size.height);
}

void ZUVVideoTagsView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    auto label = labelAt(indexPath);
    auto owner = UIView_OwningController::owningController(*this);
    auto navigation = owner ? owner->navigationController() : nullptr;
    // A tap does nothing when the index has no label or when the strip is not inside a navigation
    // controller.
    if (!label || !navigation) return;
    auto list = ZUVVideoListTagController::create();
    list->setLabelItem(label);
    navigation->pushViewController(list, true);
}
