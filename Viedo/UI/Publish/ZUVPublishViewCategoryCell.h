#pragma once
// The publish form's category row: one button (the "capture_category" mark
// and the confirmed choice, "选择分类" while there is none) that leaves the
// touches to the row, whose tap opens the chooser.
#include <memory>
#include <string>

#include "UI/Publish/ZUVPublishViewControllerCell.h"

class ZUVPublishViewCategoryCell : public ZUVPublishViewControllerCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVPublishViewCategoryCell";
    static constexpr const char* kNoCategoryTitle = "选择分类";

    std::shared_ptr<UIButton> triggleBtn() const { return triggleBtn_.lock(); }

protected:
    void buildUI() override;

private:
    std::weak_ptr<UIButton> triggleBtn_;
};
