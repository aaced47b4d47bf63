/*
 * Draws a strip with a caption, an arrow and a short row of round avatars, the row being a
 * collection view that neither scrolls nor takes touches. setArrayFollowerInfos cuts the given
 * anchors to what fits, sizes and places the row, and reloads it; the data source methods then
 * read the kept list and hand each anchor to a cell. The row's frame comes from the screen width,
 * while layoutSubviews places the other parts from the strip's own bounds.
 */
#include "UI/Live/Views/ZUVLiveHeaderFollowView.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UIImageView+ImageLoading.h"
#include "UICollectionViewFlowLayout.h"
#include "UIScreen.h"

namespace {
constexpr double kAvatarSide = 40;
constexpr double kCaptionRightMargin = 185;
constexpr double kArrowWidth = 10;
constexpr double kArrowRightMargin = 6;
}  // namespace

// --- An avatar

std::shared_ptr<UICollectionViewLiveFollowCell> UICollectionViewLiveFollowCell::create(CGRect frame) {
    return createObject<UICollectionViewLiveFollowCell>(
        [&](UICollectionViewLiveFollowCell& cell) { return cell.initWithFrame(frame); });
}

bool UICollectionViewLiveFollowCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    const double side = ZUVLiveHeaderFollowView::kItemSide;
    // The ring is added first and so lies under the avatar. With sides of 46 and 40, (46 - 40) / 2
    // = 3 points of it show around the picture.
    imageViewCorner_ = UIImageView::create(CGRectMake(0, 0, side, side));
    imageViewCorner_->setHidden(true);
    contentView()->addSubview(imageViewCorner_);
    const double inset = (side - kAvatarSide) / 2;
    imageView_ = UIImageView::create(CGRectMake(inset, inset, kAvatarSide, kAvatarSide));
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    // Half the side as radius turns the square into a circle, and the clipping below makes the
    // picture follow it.
    imageView_->layer()->setCornerRadius(kAvatarSide / 2);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    return true;
}

void UICollectionViewLiveFollowCell::setAnchor(const ZUVLiveFollowsInfo& anchor) {
    UIImageView_ImageLoading::setImageWithURLShownAt(imageView_, NSURL_Encode::URLWithEncodeString(anchor.avatar),
                                                     CGSizeMake(kAvatarSide, kAvatarSide),
                                                     UIImage::imageNamed("placeholder_viedo"));
    const char* ring = anchor.statusLive == ZUVLiveStatusOnAir    ? "icon_live_corner"
                       : anchor.statusLive == ZUVLiveStatusReplay ? "icon_liveback_corner"
                                                                  : nullptr;
    // Cells are reused, so the hidden flag and the image are both set on each call; otherwise the
    // ring of the anchor shown before would stay. A status that is neither on air nor replay gets
    // no ring.
    imageViewCorner_->setHidden(ring == nullptr);
    imageViewCorner_->setImage(ring ? UIImage::imageNamed(ring) : nullptr);
}

// --- The strip

std::shared_ptr<ZUVLiveHeaderFollowView> ZUVLiveHeaderFollowView::create(CGRect frame) {
    return createObject<ZUVLiveHeaderFollowView>(
        [&](ZUVLiveHeaderFollowView& view) { return view.initWithFrame(frame); });
}

bool ZUVLiveHeaderFollowView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    accentBar_ = UIView::create();
    accentBar_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    addSubview(accentBar_);

    labelCaption_ = UILabel::create();
    labelCaption_->setText(kCaption);
    labelCaption_->setFont(MakeSystemFont(16));
    labelCaption_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    addSubview(labelCaption_);

    imageViewArrow_ = UIImageView::create();
    imageViewArrow_->setImage(UIImage::imageNamed("home_follow_direction"));
    imageViewArrow_->setContentMode(UIViewContentModeCenter);
    addSubview(imageViewArrow_);

    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(CGSizeMake(kItemSide, kItemSide));
    layout->setMinimumLineSpacing(kItemSpacing);
    layout->setMinimumInteritemSpacing(kItemSpacing);
    // The row has no width until setArrayFollowerInfos gives it one. The top of 9.5 centres
    // 46-point items in a 65-point strip: (65 - 46) / 2.
    collectionView_ = UICollectionView::create(CGRectMake(0, kRowTop, 0, kItemSide), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setScrollEnabled(false);
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    // The strip's one tap belongs to the live page.
    collectionView_->setUserInteractionEnabled(false);
    collectionView_->registerClassForCellWithReuseIdentifier<UICollectionViewLiveFollowCell>(
        UICollectionViewLiveFollowCell::kReuseIdentifier);
    // shared_from_this needs a shared_ptr that already owns the view while it is being
    // initialised. The strip owns the collection view, so the references back to the strip are
    // weak to avoid a cycle.
    auto self = std::static_pointer_cast<ZUVLiveHeaderFollowView>(shared_from_this());
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);
    return true;
}

void ZUVLiveHeaderFollowView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    accentBar_->setFrame(CGRectMake(6, (size.height - 16) / 2, 2, 16));
    const double captionX = 6 + 2 + 5;
    // The caption starts at 6 + 2 + 5 = 13 and stops 185 points before the right edge, so a
    // 320-point strip gives it 122. Under 198 points the width is held at 0 instead of going
    // negative.
    labelCaption_->setFrame(CGRectMake(captionX, 0, std::max(0.0, size.width - kCaptionRightMargin - captionX),
                                       size.height));
    imageViewArrow_->setFrame(
        CGRectMake(size.width - kArrowRightMargin - kArrowWidth, 0, kArrowWidth, size.height));
}

void ZUVLiveHeaderFollowView::setArrayFollowerInfos(const std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>& anchors) {
    const double screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // Five avatars take 270 points and would start at 320 - 21 - 270 = 29 on the narrow screen,
    // running into the caption. Four take 214 and start at 85.
    const std::size_t most = screenWidth == 320 ? kMostAnchorsNarrow : kMostAnchors;
    arrayFollowerInfos_.clear();
    for (const auto& anchor : anchors) {
        if (arrayFollowerInfos_.size() == most) break;
        // Null anchors are skipped and use up no place, as the limit counts only the anchors kept.
        // The data source methods may therefore dereference each entry.
        if (anchor) arrayFollowerInfos_.push_back(anchor);
    }
    const auto count = static_cast<double>(arrayFollowerInfos_.size());
    // n items of 46 with 10 between them; nothing at all for no anchor.
    const double width = count > 0 ? (kItemSide + kItemSpacing) * count - kItemSpacing : 0;
    // Three anchors are 56 * 3 - 10 = 158 points wide, so on a 375-point screen the row starts at
    // 375 - 21 - 158 = 196. The right margin holds as long as the strip spans the screen.
    collectionView_->setFrame(CGRectMake(screenWidth - kRowRightMargin - width, kRowTop, width, kItemSide));
    collectionView_->reloadData();
}

int64_t ZUVLiveHeaderFollowView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(arrayFollowerInfos_.size());
}

UICollectionViewCellPtr ZUVLiveHeaderFollowView::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<UICollectionViewLiveFollowCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(UICollectionViewLiveFollowCell::kReuseIdentifier,
                                                               indexPath));
    const int64_t item = indexPath.item();
    // An index outside the list leaves the cell as it was dequeued instead of reading past the
    // vector.
    if (cell && item >= 0 && item < static_cast<int64_t>(arrayFollowerInfos_.size()))
        cell->setAnchor(*arrayFollowerInfos_[static_cast<std::size_t>(item)]);
    return cell;
}

std::optional<CGSize> ZUVLiveHeaderFollowView::sizeForItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                                      const std::shared_ptr<UICollectionViewLayout>&,
                                                                      NSIndexPath) {
    // In UIKit this answer takes precedence over the layout's itemSize, so the two must stay
    // equal, and the row width computed in setArrayFollowerInfos relies on the same side.
    return CGSizeMake(kItemSide, kItemSide);
}
