#pragma once
// The image picker's library screen: the library's pictures in a grid of
// four columns (ImagePickerGridLayout), newest first, with "取消" on the
// right of the bar.
//
// The list is read off the main thread; each tile's picture is decoded at
// the tile's pixel size on the global queue when the tile comes on screen
// (so a library of thousands lists at once) and handed over on the main
// queue. A tile scrolled away before its turn is skipped, and only the
// latest decoded tiles are kept. A tap decodes the whole picture the same
// way and hands it to the picker; a tile that cannot be decoded stays grey
// and takes no tap.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ImagePickerPhotoSource.h"
#include "UICollectionView.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UIViewController.h"

class ImagePickerLibraryController : public UIViewController,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegate {
public:
    static constexpr int kColumns = 4;
    static constexpr double kSpacing = 1;
    static constexpr std::size_t kKeptThumbnails = 240;
    static constexpr const char* kEmptyText = "没有照片";
    static constexpr const char* kDeniedText = "此应用没有权限访问您的照片";

    static std::shared_ptr<ImagePickerLibraryController> create(const std::string& title);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    void didEndDisplayingCell(const std::shared_ptr<UICollectionView>& collectionView,
                              const UICollectionViewCellPtr& cell, NSIndexPath indexPath) override;

    // What the grid shows, newest first (empty until the list is read).
    const std::vector<ImagePickerPhotoSource::Picture>& pictures() const { return pictures_; }
    const UICollectionViewPtr& collectionView() const { return collectionView_; }
    // The text over an empty grid (hidden while pictures show).
    const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // Identifiers whose tiles are on screen, shared with the decoding jobs.
    struct WantedTiles;

    void cancelAction();
    void showPictures(std::optional<std::vector<ImagePickerPhotoSource::Picture>> pictures);
    void requestThumbnail(const ImagePickerPhotoSource::Picture& picture);
    void thumbnailArrived(const std::string& identifier, const CGImagePtr& image);
    void keepThumbnail(const std::string& identifier, const UIImagePtr& image);
    void pickPicture(const ImagePickerPhotoSource::Picture& picture);
    void pictureDecoded(const ImagePickerPhotoSource::Picture& picture, const CGImagePtr& image);
    void refreshTile(const std::string& identifier);
    double tileSide() const;

    UICollectionViewPtr collectionView_;
    std::shared_ptr<UILabel> messageLabel_;
    std::vector<ImagePickerPhotoSource::Picture> pictures_;
    std::map<std::string, std::size_t> indexOfIdentifier_;
    std::map<std::string, UIImagePtr> thumbnails_;
    std::deque<std::string> thumbnailOrder_;
    std::set<std::string> broken_;
    std::set<std::string> requested_;
    std::shared_ptr<WantedTiles> wanted_;
    bool picking_ = false;
};
