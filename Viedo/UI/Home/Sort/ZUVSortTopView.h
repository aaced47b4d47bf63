#pragma once
// The all-channels header, "全部频道", that covers a category strip while
// its full category panel is open.
#include <memory>

#include "UILabel.h"
#include "UIView.h"

class ZUVSortTopView : public UIView {
public:
    static constexpr const char* kTitle = "全部频道";

    static std::shared_ptr<ZUVSortTopView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<UILabel>& labelLeft() const { return labelLeft_; }

private:
    std::shared_ptr<UILabel> labelLeft_;
};
