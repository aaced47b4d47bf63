#pragma once
// A collection footer that shows the empty-state view over its whole area.
#include <memory>

#include "Common/Base/ZUVLoadNothingView.h"
#include "UICollectionReusableView.h"

class ZUVNothingReusableFooterView : public UICollectionReusableView {
public:
    static std::shared_ptr<ZUVNothingReusableFooterView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::shared_ptr<ZUVLoadNothingView> viewNothing;
};
