/*
 * Declares a page that owns its grid and answers for that grid's items, sizes and scrolling. The
 * owner sets collectDelegate and notificationScope and then calls renderUIWithInfo; until that
 * call collectionView() and layout() are null. Subclasses override the item, cell and size answers
 * and can keep their entries in dataArray(), which the base itself does not read.
 */
#pragma once
// The base of a grid tab page of another user's centre: a two-column
// equal-width collection with the same scroll hand-off as the table pages
// (ZUVNestedScroll). The base answers no items; subclasses supply them.
#include <cstdint>
#include <memory>
#include <optional>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Json.h"
#include "UI/Follow/ZUVCollectItemBaseViewControllerDelegate.h"
#include "UI/Follow/ZUVNestedScroll.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "Value.h"

class ZUVCollectItemBaseViewController : public ZUVBaseViewController,
                                         public UICollectionViewDataSource,
                                         public UICollectionViewDelegateEqualLayout {
public:
    // Serves as the gap between items, the gap between lines and all four section insets, so a row
    // of two columns gives up 3 * 6 = 18 points of its width.
    static constexpr double kSpacing = 6;
    static constexpr const char* kPlainCellIdentifier = "UICollectionViewCell";

    static std::shared_ptr<ZUVCollectItemBaseViewController> create() {
        return createObject<ZUVCollectItemBaseViewController>();
    }
    ~ZUVCollectItemBaseViewController() override;

    // As the table page's: the entry, the place, the grid, "goTop".
    virtual void renderUIWithInfo(const Json& info);

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UICollectionViewEqualLayout>& layout() const { return layout_; }
    const Json& info() const { return info_; }
    // Hands out the list itself, not a copy. Changing it does not reload the grid, so the caller
    // has to do that.
    Value::List& dataArray() { return dataArray_; }
    const Value::List& dataArray() const { return dataArray_; }
    bool canScroll() const { return lock_.canScroll(); }
    void setCanScroll(bool canScroll) { lock_.setCanScroll(canScroll); }

    // Held weakly: the page does not keep its listener alive, and an expired one is skipped.
    std::weak_ptr<ZUVCollectItemBaseViewControllerDelegate> collectDelegate;
    // Passed as the object of the go-top subscription and handed to the lock on each scroll of the
    // grid. Set it before renderUIWithInfo.
    std::weak_ptr<NSObject> notificationScope;

    // Reached by the name "goTop:" through lookupAction. An argument that is no NSNotification is
    // ignored, as is a call before the grid exists.
    void goTop(const NSObjectPtr& notification);

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    Json info_;
    Value::List dataArray_;
    std::shared_ptr<UICollectionViewEqualLayout> layout_;
    std::shared_ptr<UICollectionView> collectionView_;
    ZUVNestedScroll::PageLock lock_;
};
