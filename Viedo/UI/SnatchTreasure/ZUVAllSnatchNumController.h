#pragma once
// "全部夺号": every snatch number the user holds in one issue, five a row,
// in the order given. The numbers are set before the page is pushed; the
// navigation controller's bar shows the title.
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "UICollectionView.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVAllSnatchNumController : public ZUVBaseViewController,
                                  public UICollectionViewDataSource,
                                  public UICollectionViewDelegateFlowLayout {
public:
    static constexpr double kColumns = 5;
    static constexpr double kRowHeight = 32;
    static constexpr double kTopInset = 15;

    static std::shared_ptr<ZUVAllSnatchNumController> create() { return createObject<ZUVAllSnatchNumController>(); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setSnatchNumLists(std::vector<std::string> numbers);
    const std::vector<std::string>& snatchNumLists() const { return snatchNumLists_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;

private:
    std::vector<std::string> snatchNumLists_;
    std::shared_ptr<UICollectionView> collectionView_;
};
