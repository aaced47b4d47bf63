#pragma once
// The horizontal layout of the today's picks deck: cards of the screen
// width less 50, 20 apart, the first centred at offset 0. The card nearest
// the middle of the visible rect is drawn larger (1.05 at the middle, 1.0 at
// 350 points off it), and a released fling comes to rest on a card.
#include <memory>
#include <vector>

#include "UICollectionViewFlowLayout.h"

class ZUVFlowLayout : public UICollectionViewFlowLayout {
public:
    static std::shared_ptr<ZUVFlowLayout> create() { return createObject<ZUVFlowLayout>(); }

    bool init() override;

    // The layout's own step of one card per release; not the scroll view's
    // paging, which stays off.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    void setIsPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    // The running paging position (0 at creation).
    double move_x = 0;

    // The scale of a card whose centre lies `distance` points from the
    // middle of the visible rect.
    static double scaleForDistance(double distance);

    std::vector<UICollectionViewLayoutAttributesPtr> layoutAttributesForElementsInRect(CGRect rect) override;
    bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds) override;
    CGPoint targetContentOffsetForProposedContentOffsetWithScrollingVelocity(CGPoint proposedContentOffset,
                                                                            CGPoint velocity) override;

    // One paging step of move_x towards x (by the screen width less twice
    // the line spacing); answers the new move_x.
    double PageMove(double x);
    // The offset that centres the card nearest to x, pushed one card on
    // when the fling points away from it.
    double SMove(double x, CGPoint velocity);

private:
    bool pagingEnabled_ = false;
};
