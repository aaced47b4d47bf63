/*
 * Shows the installed source's pictures in a grid and hands the chosen one to the picker. Listing,
 * reading and decoding run on the global queue; the results come back to the main queue, where the
 * list, the thumbnails and the sets of broken and requested pictures change. A tile without a
 * thumbnail goes through requestThumbnail, thumbnailArrived and refreshTile. The blocks hold the
 * controller weakly, so a result for a screen that is gone is dropped. Only wanted_ is used from
 * both sides, under its own mutex.
 */
#include "ImagePickerLibraryController.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "DispatchQueue.h"
#include "ImageCodec.h"
#include "ImagePickerGridLayout.h"
#include "ImagePickerThumbnailCell.h"
#include "UIBarButtonItem.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImagePickerController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"

// The identifiers of the tiles on show: cellForItemAtIndexPath adds them, didEndDisplayingCell
// removes them, and the thumbnail blocks ask from the global queue. It is an object of its own so
// that a block can hold it without holding the controller.
struct ImagePickerLibraryController::WantedTiles {
    std::mutex mutex;
    std::set<std::string> identifiers;

    bool contains(const std::string& identifier) {
        std::lock_guard lock(mutex);
        return identifiers.count(identifier) > 0;
    }
    void set(const std::string& identifier, bool wanted) {
        std::lock_guard lock(mutex);
        if (wanted) identifiers.insert(identifier);
        else identifiers.erase(identifier);
    }
};

namespace {
constexpr double kMessageHeight = 60;
constexpr double kMessageMargin = 20;
constexpr double kMessageFontSize = 15;
constexpr std::uint32_t kMessageColor = 0x8E8E93;
}  // namespace

std::shared_ptr<ImagePickerLibraryController> ImagePickerLibraryController::create(const std::string& title) {
    auto controller = createObject<ImagePickerLibraryController>();
    controller->setTitle(title);
    // The grid starts below the bar, never under it.
    controller->setEdgesForExtendedLayout(UIRectEdgeNone);
    // Made before the view can load, since cellForItemAtIndexPath uses it without a check.
    controller->wanted_ = std::make_shared<WantedTiles>();
    return controller;
}

bool ImagePickerLibraryController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ImagePickerLibraryController> actions{
        {"cancelAction", &ImagePickerLibraryController::cancelAction}};
    return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
}

void ImagePickerLibraryController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto self = std::static_pointer_cast<ImagePickerLibraryController>(shared_from_this());
    view()->setBackgroundColor(UIColor::whiteColor());

    collectionView_ = UICollectionView::create(view()->bounds(), ImagePickerGridLayout::create(kColumns, kSpacing));
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->registerClassForCellWithReuseIdentifier<ImagePickerThumbnailCell>(
        ImagePickerThumbnailCell::kReuseIdentifier);
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectionView_);

    messageLabel_ = UILabel::create();
    messageLabel_->setTextAlignment(NSTextAlignmentCenter);
    messageLabel_->setNumberOfLines(2);
    messageLabel_->setFont(UIFont::systemFontOfSize(kMessageFontSize));
    messageLabel_->setTextColor(UIColor::colorWithRGBValue(kMessageColor));
    messageLabel_->setHidden(true);
    view()->addSubview(messageLabel_);

    navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithTitle(
        UIImagePickerController::kCancelTitle, UIBarButtonItemStylePlain, self, "cancelAction"));

    // The list is read off the main thread: the library may be large, and
    // its first use reads its folder.
    std::weak_ptr<ImagePickerLibraryController> weak = self;
    DispatchQueue::global()->async([weak] {
        auto source = ImagePickerPhotoSource::installed();
        // Stays unset when no source is installed, which showPictures tells apart from a list with
        // nothing in it.
        std::optional<std::vector<ImagePickerPhotoSource::Picture>> pictures;
        if (source) pictures = source->pictures();
        DispatchQueue::main()->async([weak, pictures = std::move(pictures)]() mutable {
            if (auto controller = weak.lock()) controller->showPictures(std::move(pictures));
        });
    });
}

double ImagePickerLibraryController::tileSide() const {
    // This is the side from the layout's last prepareLayout, 0 before the first. It needs the
    // collection view, so the view must have loaded.
    return std::static_pointer_cast<ImagePickerGridLayout>(collectionView_->collectionViewLayout())->tileSide();
}

void ImagePickerLibraryController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    CGRect bounds = view()->bounds();
    collectionView_->setFrame(bounds);
    // The message is centred in height: in a view 480 high it starts at (480 - 60) / 2 = 210.
    messageLabel_->setFrame(CGRectMake(kMessageMargin, (bounds.size.height - kMessageHeight) / 2,
                                       bounds.size.width - 2 * kMessageMargin, kMessageHeight));
}

void ImagePickerLibraryController::showPictures(std::optional<std::vector<ImagePickerPhotoSource::Picture>> pictures) {
    pictures_ = pictures.value_or(std::vector<ImagePickerPhotoSource::Picture>{});
    // Newest first; of pictures from the same moment, the one added last.
    std::stable_sort(pictures_.begin(), pictures_.end(),
                     [](const auto& a, const auto& b) { return a.creationDate < b.creationDate; });
    std::reverse(pictures_.begin(), pictures_.end());
    // The index is rebuilt with every new list, because refreshTile uses it to find a picture's
    // tile. Should an identifier occur twice, the later position wins.
    indexOfIdentifier_.clear();
    for (std::size_t i = 0; i < pictures_.size(); ++i) indexOfIdentifier_[pictures_[i].identifier] = i;
    // No list at all gives kDeniedText, an empty list kEmptyText. The text is set even when there
    // are pictures, but the label is then hidden.
    messageLabel_->setText(pictures ? kEmptyText : kDeniedText);
    messageLabel_->setHidden(!pictures_.empty());
    collectionView_->reloadData();
}

int64_t ImagePickerLibraryController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(pictures_.size());
}

UICollectionViewCellPtr ImagePickerLibraryController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ImagePickerThumbnailCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ImagePickerThumbnailCell::kReuseIdentifier, indexPath));
    auto index = static_cast<std::size_t>(indexPath.item());
    // An index past the end gets the cell back without a picture. A negative item becomes a huge
    // unsigned number and is caught by the same test.
    if (!cell || index >= pictures_.size()) return cell;
    const auto& picture = pictures_[index];
    // Marked before the request is queued; otherwise the block could run first, find the tile
    // unwanted and skip it.
    wanted_->set(picture.identifier, true);
    // Broken is asked first, so a picture that has failed is not requested again, and it shows as
    // broken even if a thumbnail of it is kept.
    if (broken_.count(picture.identifier)) {
        cell->showBroken();
    } else if (auto kept = thumbnails_.find(picture.identifier); kept != thumbnails_.end()) {
        cell->showPicture(kept->second);
    } else {
        cell->showLoading();
        requestThumbnail(picture);
    }
    return cell;
}

void ImagePickerLibraryController::didEndDisplayingCell(const std::shared_ptr<UICollectionView>&,
                                                        const UICollectionViewCellPtr&, NSIndexPath indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    // Takes the mark away, so a thumbnail block that has not started yet skips its read and
    // decode.
    if (index < pictures_.size()) wanted_->set(pictures_[index].identifier, false);
}

void ImagePickerLibraryController::requestThumbnail(const ImagePickerPhotoSource::Picture& picture) {
    // An identifier stays in requested_ until its block has reported back on the main queue, so a
    // tile that scrolls out and back meanwhile does not queue a second decode.
    if (!requested_.insert(picture.identifier).second) return;
    double scale = UIScreen::mainScreen()->scale();
    // From points to pixels, rounded up so the thumbnail is not smaller than the tile: 79 points
    // at scale 2 need 158 pixels, and 118.5 would become 119.
    int pixels = static_cast<int>(std::ceil(tileSide() * scale));
    std::weak_ptr<ImagePickerLibraryController> weak =
        std::static_pointer_cast<ImagePickerLibraryController>(shared_from_this());
    // The picture is captured by value, since pictures_ belongs to the main queue and may be
    // replaced or gone by the time the block runs.
    DispatchQueue::global()->async([weak, wanted = wanted_, picture, pixels] {
        // A tile scrolled away before its turn costs nothing; it asks again
        // when it comes back.
        CGImagePtr image;
        // Carried to the main queue as a flag of its own, because a null image there means the
        // file could not be read or decoded, and a skipped tile must not be taken for a broken
        // one.
        bool skipped = !wanted->contains(picture.identifier);
        if (!skipped) {
            if (auto bytes = ImagePickerPhotoSource::readPictureFile(picture.path))
                image = ImageCodec::decodeToCover(*bytes, pixels, pixels);
        }
        DispatchQueue::main()->async([weak, identifier = picture.identifier, image, skipped] {
            auto controller = weak.lock();
            if (!controller) return;
            controller->requested_.erase(identifier);
            if (!skipped) controller->thumbnailArrived(identifier, image);
        });
    });
}

void ImagePickerLibraryController::thumbnailArrived(const std::string& identifier, const CGImagePtr& image) {
    // The image gets the screen's scale, so 158 pixels at scale 2 count as 79 points, the size of
    // the tile.
    if (image) keepThumbnail(identifier, UIImage::imageWithCGImage(image, UIScreen::mainScreen()->scale()));
    else broken_.insert(identifier);
    refreshTile(identifier);
}

void ImagePickerLibraryController::keepThumbnail(const std::string& identifier, const UIImagePtr& image) {
    // Only a new identifier joins the order, so the map and the queue hold the same ones, each
    // once. The thumbnail kept first goes first, however recently it was shown; its tile requests
    // it again when next asked for.
    if (thumbnails_.emplace(identifier, image).second) thumbnailOrder_.push_back(identifier);
    while (thumbnailOrder_.size() > kKeptThumbnails) {
        thumbnails_.erase(thumbnailOrder_.front());
        thumbnailOrder_.pop_front();
    }
}

void ImagePickerLibraryController::refreshTile(const std::string& identifier) {
    auto found = indexOfIdentifier_.find(identifier);
    if (found == indexOfIdentifier_.end()) return;
    auto indexPath = NSIndexPath::indexPathForItem(static_cast<int64_t>(found->second), 0);
    auto cell = std::dynamic_pointer_cast<ImagePickerThumbnailCell>(collectionView_->cellForItemAtIndexPath(indexPath));
    // With no cell to redraw, the result waits in thumbnails_ or broken_ for the next
    // cellForItemAtIndexPath.
    if (!cell) return;
    if (broken_.count(identifier)) {
        cell->showBroken();
    } else if (auto kept = thumbnails_.find(identifier); kept != thumbnails_.end()) {
        cell->showPicture(kept->second);
    }
}

void ImagePickerLibraryController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                            NSIndexPath indexPath) {
    // Deselected before the checks, so a tap that is then ignored leaves no tile selected either.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    auto index = static_cast<std::size_t>(indexPath.item());
    // While one picture is being decoded, further taps are ignored, so the picker is not handed
    // two.
    if (picking_ || index >= pictures_.size() || broken_.count(pictures_[index].identifier)) return;
    pickPicture(pictures_[index]);
}

void ImagePickerLibraryController::pickPicture(const ImagePickerPhotoSource::Picture& picture) {
    picking_ = true;
    std::weak_ptr<ImagePickerLibraryController> weak =
        std::static_pointer_cast<ImagePickerLibraryController>(shared_from_this());
    // Decodes the file anew with no target size, because the kept thumbnail has only the pixels of
    // a tile. picking_ stays set until pictureDecoded runs on the main queue.
    DispatchQueue::global()->async([weak, picture] {
        CGImagePtr image;
        if (auto bytes = ImagePickerPhotoSource::readPictureFile(picture.path)) image = ImageCodec::decode(*bytes);
        DispatchQueue::main()->async([weak, picture, image] {
            if (auto controller = weak.lock()) controller->pictureDecoded(picture, image);
        });
    });
}

void ImagePickerLibraryController::pictureDecoded(const ImagePickerPhotoSource::Picture& picture,
                                                  const CGImagePtr& image) {
    // Cleared on success and failure alike, so after a broken picture another one can be chosen.
    picking_ = false;
    if (!image) {
        broken_.insert(picture.identifier);
        // The tile may have been showing a good thumbnail until now; refreshTile asks broken_
        // first and so replaces it.
        refreshTile(picture.identifier);
        return;
    }
    if (auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigationController()))
        picker->finishPicking(image, picture.referenceURL);
}

void ImagePickerLibraryController::cancelAction() {
    // Outside a UIImagePickerController the cast gives null and the button does nothing.
    if (auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigationController())) picker->cancel();
}
