#pragma once
// One look of the capture screen's strip: its thumbnail with the title
// over the lower part, and a red frame when it is the chosen look.
#include <memory>
#include <string>

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVFilterShowCaseCollectionViewCell : public UICollectionViewCell {
public:
    bool initWithFrame(CGRect frame) override;

    const std::string& filterName() const { return filterName_; }
    void setFilterName(const std::string& name);
    const UIImagePtr& filterCaseImage() const { return filterCaseImage_; }
    void setFilterCaseImage(const UIImagePtr& image);

    std::shared_ptr<UIImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_.lock(); }

private:
    std::string filterName_;
    UIImagePtr filterCaseImage_;
    std::weak_ptr<UIImageView> imageView_;
    std::weak_ptr<UILabel> titleLabel_;
};
