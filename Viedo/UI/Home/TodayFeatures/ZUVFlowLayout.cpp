/*
 * Lays cards out in a horizontal row, enlarges them by their closeness to the middle of the
 * visible area, and picks the offset at which a released scroll stops. The flow layout supplies
 * plain positions, which layoutAttributesForElementsInRect scales on copies and SMove reads
 * unscaled. On release the proposed offset goes through PageMove first, if the layout's own paging
 * is on, and then through SMove. move_x carries the paging position from one release to the next.
 */
#include "ZUVFlowLayout.h"

#include <cmath>
#include <limits>

#include "UICollectionView.h"
#include "UIScreen.h"

namespace {

constexpr double kFlowLayoutLineSpacing = 20;
constexpr double kFlowLayoutSideInset = 25;
constexpr double kFlowLayoutScaleDistance = 350;
constexpr double kFlowLayoutScaleGain = 0.05;

double flowLayoutScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

bool ZUVFlowLayout::init() {
    if (!UICollectionViewFlowLayout::init()) return false;
    move_x = 0;
    setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    setMinimumLineSpacing(kFlowLayoutLineSpacing);
    // On a 375-point screen a 325-point card centres at 25 + 162.5 = 187.5, the middle of the
    // screen at offset 0.
    setSectionInset(UIEdgeInsetsMake(0, kFlowLayoutSideInset, 0, kFlowLayoutSideInset));
    return true;
}

double ZUVFlowLayout::scaleForDistance(double distance) {
    // The sign of the distance does not matter. At 175 points the scale is 1.025, and it keeps
    // falling past 350: 700 points give 0.95.
    const double d = distance / kFlowLayoutScaleDistance;
    return 1 + kFlowLayoutScaleGain * (1 - std::fabs(d));
}

std::vector<UICollectionViewLayoutAttributesPtr> ZUVFlowLayout::layoutAttributesForElementsInRect(CGRect rect) {
    auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    const auto deck = collectionView();
    if (!deck) return attributes;
    // In content coordinates, the same ones the card centres use.
    const double middle = deck->contentOffset().x + deck->bounds().size.width / 2;
    for (auto& attribute : attributes) {
        // Copies, so the flow layout's own attributes keep their plain look.
        attribute = attribute->copy();
        const double scale = scaleForDistance(middle - attribute->center().x);
        attribute->transform = CGAffineTransformMakeScale(scale, scale);
        attribute->zIndex = 1;
    }
    return attributes;
}

// Scales depend on the scroll offset, so each bounds change must ask for the attributes again;
// otherwise cards would keep their old size while scrolling.
bool ZUVFlowLayout::shouldInvalidateLayoutForBoundsChange(CGRect) { return true; }

CGPoint ZUVFlowLayout::targetContentOffsetForProposedContentOffsetWithScrollingVelocity(CGPoint proposedContentOffset,
                                                                                       CGPoint velocity) {
    double x = proposedContentOffset.x;
    if (pagingEnabled_) x = PageMove(x);
    return CGPointMake(SMove(x, velocity), 0);
}

// Only the direction of x counts, not how far it lies: from 0 on a 375-point screen, both 50 and
// 900 lead to 335. Each call with a differing x changes move_x, so call it once per release.
double ZUVFlowLayout::PageMove(double x) {
    const double step = flowLayoutScreenWidth() - 2 * kFlowLayoutLineSpacing;
    if (x > move_x) {
        move_x += step;
    } else if (x < move_x) {
        move_x -= step;
    }
    return move_x;
}

double ZUVFlowLayout::SMove(double x, CGPoint velocity) {
    const auto deck = collectionView();
    if (!deck) return x;
    const CGSize size = deck->bounds().size;
    const auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(
        CGRectMake(x, 0, size.width, size.height));
    const double middle = x + size.width / 2;
    UICollectionViewLayoutAttributesPtr nearest;
    double delta = std::numeric_limits<double>::max();
    for (const auto& attribute : attributes) {
        if (attribute->representedElementCategory() != UICollectionElementCategoryCell) continue;
        const double offBy = attribute->center().x - middle;
        // The strict comparison keeps the earlier card in a tie.
        if (std::fabs(offBy) < std::fabs(delta)) {
            delta = offBy;
            nearest = attribute;
        }
    }
    // No card in reach: the proposed offset stands.
    if (!nearest) return x;

    // Adding the miss centres the card. With 375-point bounds and centres at 187.5 and 532.5, x =
    // 200 puts the middle at 387.5; the second card is nearer, 145 off, so the target is 345.
    double target = x + delta;
    const double current = deck->contentOffset().x;
    const bool flungAway =
        (velocity.x > 0 && target < current) || (velocity.x < 0 && target > current);
    if (velocity.x != 0 && target != current && flungAway) {
        for (const auto& attribute : attributes) {
            if (attribute->representedElementCategory() != UICollectionElementCategoryCell) continue;
            if (attribute->center().x <= target) continue;
            const double step = nearest->size().width / 2 + attribute->size().width / 2;
            target += velocity.x > 0 ? step : -step;
            break;
        }
    }
    return target == 0 ? 0 : target;  // no negative zero
}
