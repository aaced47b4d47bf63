/*
 * Wraps a single subview in a reusable collection cell and lends it out through a read-only
 * accessor; the pointer stays null until initWithFrame has passed its base class.
 */
#pragma once
// A cell of the category panel: one ZUVSortSubView filling it.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UI/Home/Sort/ZUVSortSubView.h"

class ZUVSortViewCell : public ZUVBaseCollectionCell {
public:
    static constexpr const char* kReuseIdentifier = "_cellId_ZUVSortViewCell";

    static std::shared_ptr<ZUVSortViewCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<ZUVSortSubView>& sortSubView() const { return sortSubView_; }

private:
    std::shared_ptr<ZUVSortSubView> sortSubView_;
};
