#pragma once
// The capture screen's live picture with the strip of 19 looks along its
// bottom. It owns the front of the camera chain: camera -> look [-> beauty]
// -> preview, and tells its delegate which filter ends that chain each
// time it changes.
//
// Look and beauty switches change the graph on the frame graph's
// processing queue, waited for, so they never interleave with each other or
// with a frame and the chain end is known before the next recording starts;
// the delegate hears of it on the main queue.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FrameFilter.h"
#include "FramePreviewView.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegate.h"
#include "UIView.h"
#include "VideoCamera.h"
#include "UI/Recording/ZVUCaptureViewPreviewDelegate.h"

class ZUVCaptureVideoViewModel;

class ZVUCaptureViewPreview : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "fillterCellIdentifier";
    static constexpr double kStripHeight = 95;
    static constexpr double kStripAnimationDuration = 0.5;
    static constexpr CGSize kItemSize{64, 77};

    static std::shared_ptr<ZVUCaptureViewPreview> create() { return createObject<ZVUCaptureViewPreview>(); }
    bool initWithFrame(CGRect frame) override;

    const VideoCameraPtr& camera() const { return camera_; }
    // Shows the camera's raw picture until a look is chosen; null stops it.
    void setCamera(const VideoCameraPtr& camera);
    // The look the camera feeds now (after the switches asked for so far).
    std::shared_ptr<FrameFilter> selectedFilter() const;
    // The filter that ends the chain now.
    std::shared_ptr<FrameFilter> chainEnd() const;

    // Selects row 0 without animation and switches to its look.
    void selectTheDafaultFilter();
    void toggleBeautify(bool on);
    // Opens (95 points) or closes (0) the strip and its band in 0.5 s.
    void expandCollectionView(bool expand);
    bool isCollectionViewExpanded() const { return expanded_; }

    std::shared_ptr<FramePreviewView> videoView() const { return videoView_.lock(); }
    std::shared_ptr<UICollectionView> filterView() const { return filterView_.lock(); }
    std::shared_ptr<UICollectionView> collectionView() const { return filterView(); }
    std::shared_ptr<UIView> bgView() const { return bgView_.lock(); }
    const std::vector<std::string>& filterNames() const { return filterNames_; }
    const std::vector<std::string>& filterImages() const { return filterImages_; }
    const std::vector<std::string>& filterTitle() const { return filterTitle_; }

    std::weak_ptr<ZVUCaptureViewPreviewDelegate> delegate;
    std::weak_ptr<ZUVCaptureVideoViewModel> viewModel;

    // The strip.
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

private:
    void buildViews();
    void buildLooksTable();
    // Builds camera -> the look of `row` [-> beauty] -> preview.
    void switchToLook(int64_t row);
    // Hands the new chain end to the delegate on the main queue.
    void tellDelegate(const std::shared_ptr<FrameFilter>& end);

    VideoCameraPtr camera_;
    std::weak_ptr<FramePreviewView> videoView_;
    std::weak_ptr<UICollectionView> filterView_;
    std::weak_ptr<UIView> bgView_;
    std::vector<std::string> filterNames_;
    std::vector<std::string> filterImages_;
    std::vector<std::string> filterTitle_;
    bool expanded_ = true;

    // Written on the processing queue, read anywhere.
    mutable std::mutex mutex_;
    std::shared_ptr<FrameFilter> selectedFilter_;
    std::shared_ptr<FrameFilter> chainEnd_;
};
