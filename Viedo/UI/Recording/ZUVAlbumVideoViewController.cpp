/*
 * Lists the album's videos in a three-column grid, lets one be chosen, and copies it to a file
 * that is handed to the trim screen. The view model lists and copies; its completion results come
 * back through the main queue to listed and copyEnded. The grid shows the model's list in reverse,
 * and the choice is kept in selectedEntity_ and asset_, which choose sets together. The delegate
 * hears the start, progress and end of a copy.
 */
#include "ZUVAlbumVideoViewController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UICollectionViewFlowLayout.h"
#include "UIFont.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "ZUVAlbumVideoCollectionViewCell.h"
#include "ZUVTrimVideoViewController.h"

// Ends an observation that is still running when the screen goes away in the middle of a copy.
ZUVAlbumVideoViewController::~ZUVAlbumVideoViewController() {
    if (progressObservation_) progressObservation_->invalidate();
}

void ZUVAlbumVideoViewController::viewDidLoad() {
    ZUVVideoBaseViewController::viewDidLoad();
    setupUI();
    viewModel_ = ZUVAlbumVideoViewControllerModel::create();
    std::weak_ptr<ZUVAlbumVideoViewController> weakSelf =
        std::static_pointer_cast<ZUVAlbumVideoViewController>(shared_from_this());
    // The task holds the model itself, so listing can finish after the screen is gone, while the
    // screen is held weakly and may be freed meanwhile. The result hops to the main queue because
    // listed touches views.
    auto model = viewModel_;
    DispatchQueue::global()->async([model, weakSelf] {
        model->getData([weakSelf](bool listed) {
            DispatchQueue::main()->async([weakSelf, listed] {
                if (auto self = weakSelf.lock()) self->listed(listed);
            });
        });
    });
}

void ZUVAlbumVideoViewController::setupUI() {
    ZUVVideoBaseViewController::setupUI();
    backBtn()->setImage(UIImage::imageNamed("guan_bi_"), UIControlStateNormal);
    backBtn()->setImage(UIImage::imageNamed("back_disabel"), UIControlStateDisabled);
    view()->setBackgroundColor(UIColor_Extend::colorWithHexString("000000"));

    // Whole-number division keeps three cells and their two 3-point gaps within the width: 375
    // gives (375 - 6) / 3 = 123, and 320 gives 104, with 2 points left over.
    const auto screenWidth = static_cast<std::int64_t>(UIScreen::mainScreen()->bounds().size.width);
    const double side = static_cast<double>((screenWidth - 6) / 3);
    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize(CGSizeMake(side, side));
    layout->setMinimumLineSpacing(3);
    layout->setMinimumInteritemSpacing(3);
    layout->setHeaderReferenceSize(CGSizeMake(3, 3));
    layout->setFooterReferenceSize(CGSizeMake(3, 3));

    auto self = std::static_pointer_cast<ZUVAlbumVideoViewController>(shared_from_this());
    auto grid = UICollectionView::create(view()->bounds(), layout);
    grid->setBackgroundColor(UIColor::clearColor());
    grid->registerClassForCellWithReuseIdentifier<ZUVAlbumVideoCollectionViewCell>(
        ZUVAlbumVideoCollectionViewCell::kReuseIdentifier);
    grid->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    grid->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(grid);
    grid->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(view()); });
    collectionView_ = grid;

    // The empty-album picture and its text start hidden; listed shows them once the list is known
    // to be empty.
    auto empty = UIImageView::create();
    empty->setImage(UIImage::imageNamed("kongbai"));
    empty->setHidden(true);
    view()->addSubview(empty);
    empty->mas_makeConstraints([&](ConstraintMaker& make) { make.center.equalTo(view()); });
    emptyImageView_ = empty;

    auto text = UILabel::create();
    text->setText(kEmptyText);
    text->setTextColor(UIColor_Extend::colorWithHexString("212121"));
    text->setFont(UIFont::systemFontOfSize(17));
    text->setTextAlignment(NSTextAlignmentCenter);
    text->setHidden(true);
    view()->addSubview(text);
    text->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(empty->mas_bottom()).offset(10);
        make.centerX.equalTo(view());
        make.size.equalTo(CGSizeMake(100, 30));
    });
    notilabel_ = text;

    // The action name must match the key in lookupAction, colon included. The button stays off
    // until there is a choice.
    auto next = buildRightItem(std::string(kNextTitle), nullptr, "importVideo:");
    next->setEnabled(false);
    rightBtn_ = next;
}

// Runs on first showing and again on return from the trim screen, when it also turns the back
// button on again after a successful copy left it disabled. If the list has not arrived yet,
// nothing is selected here.
void ZUVAlbumVideoViewController::viewWillAppear(bool animated) {
    ZUVVideoBaseViewController::viewWillAppear(animated);
    auto grid = collectionView();
    // Reloading comes before selecting, because a reload drops the grid's selection.
    if (grid) grid->reloadData();
    const bool any = viewModel_ && !viewModel_->videoArray.empty();
    if (grid && any)
        grid->selectItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0), false, UICollectionViewScrollPositionNone);
    if (backBtn()) backBtn()->setEnabled(true);
    // Selecting in code does not call didSelectItemAtIndexPath, so the choice is recorded here.
    // Item 0 shows the list's last video, hence back().
    if (any) choose(viewModel_->videoArray.back());
    if (auto next = rightBtn()) next->setEnabled(selectedEntity_ != nullptr);
}

// The model is set by now, since viewDidLoad creates it before it asks for the list. A failed
// listing hides the empty-album views too, so they stand only for a listing that succeeded and
// found nothing.
void ZUVAlbumVideoViewController::listed(bool listed) {
    auto empty = emptyImageView();
    auto text = notilabel();
    if (listed) {
        const bool none = viewModel_->videoArray.empty();
        if (empty) empty->setHidden(!none);
        if (text) text->setHidden(!none);
        if (auto grid = collectionView()) grid->reloadData();
    } else {
        if (empty) empty->setHidden(true);
        if (text) text->setHidden(true);
    }
}

// The grid ------------------------------------------------------------------------------

ZUVVideoAssetEntityPtr ZUVAlbumVideoViewController::entityAtItem(int64_t item) const {
    // Item and list index mirror each other: with 5 videos, item 0 is index 4 and item 4 is index
    // 0. Any item outside the list gives null, which callers must handle.
    if (!viewModel_) return nullptr;
    const auto& list = viewModel_->videoArray;
    const auto count = static_cast<int64_t>(list.size());
    if (item < 0 || item >= count) return nullptr;
    return list[static_cast<std::size_t>(count - 1 - item)];
}

// Both fields change together so that the copied asset belongs to the chosen entity; null clears
// both.
void ZUVAlbumVideoViewController::choose(const ZUVVideoAssetEntityPtr& entity) {
    selectedEntity_ = entity;
    asset_ = entity ? entity->asset : nullptr;
}

int64_t ZUVAlbumVideoViewController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    return 1;
}

int64_t ZUVAlbumVideoViewController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    // setupUI connects the grid before the model exists, so a query in between must get 0.
    return viewModel_ ? static_cast<int64_t>(viewModel_->videoArray.size()) : 0;
}

UICollectionViewCellPtr ZUVAlbumVideoViewController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVAlbumVideoCollectionViewCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVAlbumVideoCollectionViewCell::kReuseIdentifier, indexPath));
    if (cell) cell->setAsset(entityAtItem(indexPath.item()));
    return cell;
}

void ZUVAlbumVideoViewController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                           NSIndexPath indexPath) {
    auto entity = entityAtItem(indexPath.item());
    // A tap that matches no video keeps the earlier choice.
    if (!entity) return;
    choose(entity);
    if (auto next = rightBtn()) next->setEnabled(true);
}

// Import --------------------------------------------------------------------------------

void ZUVAlbumVideoViewController::importVideo(const NSObjectPtr&) {
    // Without a choice, or while a copy is running, a tap does nothing.
    if (!selectedEntity_ || !asset_ || isImporting()) return;
    // A video of exactly kMinimumSeconds is refused as well.
    if (selectedEntity_->duration <= kMinimumSeconds) {
        ZUVProgressHUD::showErrorMessageWithStatus(kTooShortText);
        return;
    }
    // Both buttons stay off during the copy. copyEnded turns them on after a failure; after a
    // success viewWillAppear does so when the screen is shown again.
    setButtonsEnabled(false);
    auto self = std::static_pointer_cast<ZUVAlbumVideoViewController>(shared_from_this());
    std::weak_ptr<ZUVAlbumVideoViewController> weakSelf = self;
    viewModel_->saveVideoUrl(asset_->assetURL(), [weakSelf](const std::optional<NSURL>& fileURL) {
        // Queueing on the main queue also keeps the order: even if the copy ended at once,
        // copyEnded would run after this method has set the observation and told the delegate of
        // the start.
        DispatchQueue::main()->async([weakSelf, fileURL] {
            if (auto screen = weakSelf.lock()) screen->copyEnded(fileURL);
        });
    });
    // The screen owns this observation, so the handler holds it weakly; a strong pointer would
    // keep the screen alive and its destructor from running. Changes whose new value is not a
    // number are passed over.
    progressObservation_ = viewModel_->observeValueForKeyPath(
        ZUVAlbumVideoViewControllerModel::kProgressKey, NSKeyValueObservingOptionNew,
        [weakSelf](const KeyValueChange& change) {
            auto screen = weakSelf.lock();
            if (!screen || !change.newValue.isJson() || !change.newValue.json().is_number()) return;
            if (auto listener = screen->delegate.lock()) listener->updateProgress(screen, change.newValue.json().get<double>());
        });
    if (auto listener = delegate.lock()) listener->didStartImport(self);
}

// The delegate hears the end before the result is looked at, so each reported start is matched on
// failure as on success. The observation is then dropped, and the next import makes its own.
void ZUVAlbumVideoViewController::copyEnded(const std::optional<NSURL>& fileURL) {
    auto self = std::static_pointer_cast<ZUVAlbumVideoViewController>(shared_from_this());
    if (auto listener = delegate.lock()) listener->didFinishImport(self);
    if (progressObservation_) progressObservation_->invalidate();
    progressObservation_.reset();
    if (!fileURL) {
        setButtonsEnabled(true);
        ZUVProgressHUD::showErrorMessageWithStatus(kImportFailedText);
        return;
    }
    // The address and cover are set before the push, so the trim screen has them when its view
    // loads. The event is tracked for successful copies only.
    auto trim = ZUVTrimVideoViewController::create();
    trim->setVideoUrl(*fileURL);
    trim->setBkCover(selectedEntity_ ? selectedEntity_->image : nullptr);
    ZUVStatisticData::defaltStat()->trackEvent(std::string("e3011"), NSString_Extension::stringByInt(1));
    if (auto navigation = navigationController()) navigation->pushViewController(trim, true);
}

void ZUVAlbumVideoViewController::setButtonsEnabled(bool enabled) {
    if (auto next = rightBtn()) next->setEnabled(enabled);
    if (backBtn()) backBtn()->setEnabled(enabled);
}

// Dismisses the navigation controller as a whole instead of popping one screen.
void ZUVAlbumVideoViewController::backAction() {
    if (auto navigation = navigationController()) navigation->dismissViewControllerAnimated(true, nullptr);
}

// This class's own table is searched first, then the base class's, so inherited actions still
// resolve.
bool ZUVAlbumVideoViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAlbumVideoViewController> actions{
        {"importVideo:", &ZUVAlbumVideoViewController::importVideo}};
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}
