#pragma once
// One reason on the report page: a check mark 20 points square, 15 from the
// left, and the reason's text 10 points to its right, both vertically
// centred.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVReportItem;

class ZUVReportCell : public ZUVBaseCollectionCell {
public:
    static constexpr const char* kSelectedImage = "report_select";
    static constexpr const char* kUnselectedImage = "report_unselect";
    static constexpr double kIconSide = 20;

    bool initWithFrame(CGRect frame) override;

    // Shows the item's text and its mark.
    void showItem(const ZUVReportItem& item);

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }

private:
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UILabel> labelTitle_;
};
