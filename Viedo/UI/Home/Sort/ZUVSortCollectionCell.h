#pragma once
// A page of the home and lists tabs' horizontal pagers: the cell shows one
// page controller's view, filling it.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIViewController.h"

class ZUVSortCollectionCell : public ZUVBaseCollectionCell {
public:
    static constexpr const char* kReuseIdentifier = "_cellid_ZUVSortCollectionCell";
    // The home tab keeps the recommend page in a cell of its own.
    static constexpr const char* kRecommendReuseIdentifier = "ZUVSortCollectionCell_recommend";

    static std::shared_ptr<ZUVSortCollectionCell> create(CGRect frame = CGRectZero);

    std::shared_ptr<UIViewController> controller() const { return controller_.lock(); }
    void setController(const std::weak_ptr<UIViewController>& controller) { controller_ = controller; }

    // Lets go of the page shown before (it leaves its parent and the cell),
    // then makes `page` a child of `parent` and fills the cell with its
    // view. Null shows nothing.
    void showPageController(const std::shared_ptr<UIViewController>& page, const std::shared_ptr<UIViewController>& parent);

private:
    std::weak_ptr<UIViewController> controller_;
};
