#pragma once
// The album tab of the recording flow: the camera roll's videos in a
// three-column grid, newest first, each with its duration. "下一步" copies
// the chosen video (longer than 3 s) into Documents/tmpVideo while the
// container shows the progress, then pushes the trim screen on the copy
// with the video's thumbnail as cover. A failed copy gives the buttons
// back and an error toast. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "KeyValueObserving.h"
#include "NSURL.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "ZUVAlbumVideoViewControllerDelegate.h"
#include "ZUVAlbumVideoViewControllerModel.h"

class ZUVAlbumVideoViewController : public ZUVVideoBaseViewController,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegateFlowLayout {
public:
    static constexpr double kMinimumSeconds = 3.0;
    static constexpr const char* kTooShortText = "视频时长小于3秒";
    static constexpr const char* kImportFailedText = "视频导入失败，请重试";
    static constexpr const char* kEmptyText = "暂无视频";
    static constexpr const char* kNextTitle = "下一步";

    static std::shared_ptr<ZUVAlbumVideoViewController> create() { return createObject<ZUVAlbumVideoViewController>(); }
    ~ZUVAlbumVideoViewController() override;

    std::weak_ptr<ZUVAlbumVideoViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void setupUI() override;
    void viewWillAppear(bool animated) override;

    // --- Actions ---
    void importVideo(const NSObjectPtr& sender);
    // Closes the presented recording flow.
    void backAction() override;

    // --- The grid: the list reversed, newest first ---
    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) override;
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) override;

    // --- State, for the tests ---
    const ZUVAlbumVideoViewControllerModelPtr& viewModel() const { return viewModel_; }
    const ALAssetPtr& asset() const { return asset_; }
    const ZUVVideoAssetEntityPtr& selectedEntity() const { return selectedEntity_; }
    bool isImporting() const { return progressObservation_ != nullptr; }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
    std::shared_ptr<UIButton> rightBtn() const { return rightBtn_.lock(); }
    std::shared_ptr<UIImageView> emptyImageView() const { return emptyImageView_.lock(); }
    std::shared_ptr<UILabel> notilabel() const { return notilabel_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // The record item `item` of the grid shows.
    ZUVVideoAssetEntityPtr entityAtItem(int64_t item) const;
    void choose(const ZUVVideoAssetEntityPtr& entity);
    void listed(bool listed);
    void copyEnded(const std::optional<NSURL>& fileURL);
    void setButtonsEnabled(bool enabled);

    ZUVAlbumVideoViewControllerModelPtr viewModel_;
    ALAssetPtr asset_;
    ZUVVideoAssetEntityPtr selectedEntity_;
    std::unique_ptr<KeyValueObservation> progressObservation_;
    std::weak_ptr<UICollectionView> collectionView_;
    std::weak_ptr<UIButton> rightBtn_;
    std::weak_ptr<UIImageView> emptyImageView_;
    std::weak_ptr<UILabel> notilabel_;
};
