#pragma once
// One category of the onboarding's interest page: a round frame with the
// category's icon and its name below; red frame and name when ticked.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVCustomVtTypes;

class ZUVCustomInterestCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kIconDiameter = 60;  // design width of the round frame
    static constexpr double kNameHeight = 30;    // below the frame

    bool initWithFrame(CGRect frame) override;

    // Anything but a category record is ignored.
    void setInfo(const std::shared_ptr<NSObject>& info);
    const std::shared_ptr<ZUVCustomVtTypes>& info() const { return info_; }

    std::shared_ptr<UIView> baseImageView;
    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UILabel> labelItem;

private:
    std::shared_ptr<ZUVCustomVtTypes> info_;
};
