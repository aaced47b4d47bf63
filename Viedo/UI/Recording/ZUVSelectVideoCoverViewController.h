#pragma once
// The cover chooser the publish form pushes: a square preview over a
// dimmed strip of small stills, and a white-framed box the user drags
// along the strip. The box maps the screen's width onto the 30 stills;
// every accepted move shows that still and tells the delegate. "完成" is
// the only way back. Main thread.
#include <memory>
#include <optional>
#include <vector>

#include "NSURL.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"
#include "UIImageView.h"
#include "ZUVSelectVideoCoverVideoViewModel.h"
#include "ZUVSelectVideoCoverViewControllerDelegate.h"

class ZUVSelectVideoCoverViewController : public ZUVVideoBaseViewController {
public:
    static constexpr const char* kTitle = "设置封面";
    static constexpr const char* kHint = "滑动选择一张封面";
    static constexpr double kSide = 45;

    static std::shared_ptr<ZUVSelectVideoCoverViewController> create() {
        return createObject<ZUVSelectVideoCoverViewController>();
    }

    std::optional<NSURL> videoUrl;
    std::weak_ptr<ZUVSelectVideoCoverViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void setupUI() override;
    void viewDidDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override;

    void handlePan(const NSObjectPtr& sender);
    // Moves the box to the touch's x in the view, as a pan does.
    void moveBoxTo(double x);
    void completeSelect(const NSObjectPtr& sender);

    const ZUVSelectVideoCoverVideoViewModelPtr& viewModel() const { return viewModel_; }
    int imagesCount() const { return imagesCount_; }
    const std::vector<UIImagePtr>& images() const { return images_; }
    std::shared_ptr<UIImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<UIView> selectImageView() const { return selectImageView_.lock(); }
    std::shared_ptr<UIImageView> box() const { return box_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    static bool isSmallScreen();
    void showImages(const std::vector<UIImagePtr>& images);

    ZUVSelectVideoCoverVideoViewModelPtr viewModel_;
    int imagesCount_ = 10;
    std::vector<UIImagePtr> images_;
    std::weak_ptr<UIImageView> imageView_;
    std::weak_ptr<UIView> selectImageView_;
    std::weak_ptr<UIImageView> box_;
    std::weak_ptr<UIView> container_;
};
