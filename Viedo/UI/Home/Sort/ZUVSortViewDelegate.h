#pragma once
// What the category panel tells its owner: a tap on one of its categories.
#include <memory>

class ZUVBarItem;
class ZUVSortView;

class ZUVSortViewDelegate {
public:
    virtual ~ZUVSortViewDelegate() = default;

    // Optional; nothing happens when the owner does not answer it.
    virtual void sortViewClickItem(const std::shared_ptr<ZUVBarItem>& item, const std::shared_ptr<ZUVSortView>& sortView) {
        (void)item;
        (void)sortView;
    }
};
