#pragma once
// The onboarding's second page: the service's video categories, three to a
// row, each ticked or unticked by a tap. It loads nothing until the
// container starts it (after a gender choice); once categories have come
// the loading is off for good. A failed or empty load shows a whole-page
// row with a retry button; pulling down tries again too.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Json.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVCustomVtTypes;
class ZUVResult;

class ZUVCustomInterestInterestController : public ZUVBaseViewController,
                                            public UICollectionViewDataSource,
                                            public UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kVideoTypesKey = "GetVideoTypes";

    static std::shared_ptr<ZUVCustomInterestInterestController> create() {
        return createObject<ZUVCustomInterestInterestController>();
    }

    void viewDidLoad() override;

    // Starts the refresh header, which loads the categories; does nothing
    // once they have loaded.
    void configBeginToLoadData();
    // The refresh header's action.
    void refreshHeader();

    // None until a reply carried a list.
    std::optional<std::vector<std::shared_ptr<ZUVCustomVtTypes>>> arrayItems;
    // Set by the first reply, good or bad.
    bool hasLoadinfo = false;
    std::shared_ptr<UICollectionView> collectionView;

    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) override;
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                       int64_t section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                              int64_t section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(const Collection& collectionView,
                                                                   const Layout& layout, int64_t section) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void getDataSuccess(const ZUVResult& result);
    void getDataEnd();
    bool hasItems() const { return arrayItems && !arrayItems->empty(); }
    bool showsFailedRow() const { return hasLoadinfo && !hasItems(); }
};
