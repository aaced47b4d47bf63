#pragma once
// A table's picture header that follows the table's scrolling: pulled
// down, the picture grows upwards into the gap above the header; pushed
// up, it slides away more slowly than the rows. The owner passes each of
// its table's content offsets to headerViewForScrollViewOffset.
#include <memory>

#include "UIImage.h"
#include "UIImageView.h"
#include "UIScrollView.h"
#include "UIView.h"

class UITableViewScaleView : public UIView {
public:
    // How fast the picture drifts down against the table's upward scroll.
    static constexpr float kDriftRate = 0.8f;

    // A header of `size` showing `image`, the picture `heightMore` points
    // taller than the header (a negative value counts as 0).
    static std::shared_ptr<UITableViewScaleView> create(CGSize size, const UIImagePtr& image, double heightMore);
    virtual bool initWithCGSize(CGSize size, const UIImagePtr& image, double heightMore);

    void viewConfig();
    // Follows the table's content offset.
    void headerViewForScrollViewOffset(CGPoint offset);
    // Puts the picture's scroll view back over the header.
    void updateScaleViewShow();

    double moreHeight() const { return moreHeight_; }
    const std::shared_ptr<UIScrollView>& backScrollView() const { return backScrollView_; }
    void setBackScrollView(const std::shared_ptr<UIScrollView>& view) { backScrollView_ = view; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    void setImageView(const std::shared_ptr<UIImageView>& view) { imageView_ = view; }

private:
    UIImagePtr image_;
    double moreHeight_ = 0;
    std::shared_ptr<UIScrollView> backScrollView_;
    std::shared_ptr<UIImageView> imageView_;
};
