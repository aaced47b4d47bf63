#pragma once
// A list's empty state: picture and "暂无信息", no button. Screens change
// the text through labelDesc.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVLoadNothingView : public UIView {
public:
    static std::shared_ptr<ZUVLoadNothingView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UILabel> labelDesc;
};
