#pragma once
// What the coin pages (the balance page, the recharge page and the live
// gold-coin exchange) share: one grey collection filling the view under the
// bar, items a hairline apart, this page its data source and delegate, and
// a clear gap under each section. Each page registers its own cells and
// answers its sections.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVCoinPageController : public ZUVBaseViewController,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout {
public:
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    // The clear gap under a section.
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind,
        NSIndexPath indexPath) override;

protected:
    // Makes `collectionView_`, `width` wide, without adding it to the view,
    // so the page registers its cells first.
    void makeCollectionView(double width);

    std::shared_ptr<UICollectionView> collectionView_;
};
