/*
 * Lists drafts from draftArr_, a copy of the upload task's list made in viewDidLoad and kept in
 * stored order; draftAtRow turns a row into an index for drawing, opening and deleting. A preview
 * runs in steps: the cell reports the tap, the page notes the URL and the cover's frame, then puts
 * up a blurred mask and a player that grows from that frame. A tap on the mask plays this
 * backwards. Subviews are held weakly, since the view tree owns them.
 */
#include "UI/Draft/ZUVVideoDraftViewController.h"

#include "Common/Base/ZUVNavigationBar.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "Common/Helpers/UIView+Screenshot.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DispatchQueue.h"
#include "UI/Player/SimpleVideoPlayer.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UIColor.h"
#include "UIImage+ImageEffects.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIViewAnimationOptions.h"

namespace {

constexpr double kDraftFadeDuration = 0.3;
constexpr double kDraftSpringDuration = 0.5;
constexpr double kDraftSpringVelocity = 20;
constexpr double kDraftShowDamping = 20;
constexpr double kDraftHideDamping = 1000;
constexpr double kDraftBlurRadius = 2;

}  // namespace

// Undoes the registration made at the end of viewDidLoad. It passes the plain pointer because
// shared_from_this can't be used once destruction has begun.
ZUVVideoDraftViewController::~ZUVVideoDraftViewController() {
    RemoveNotificationObserver(this, ZUVUploadTask::kUploadNotification);
}

std::shared_ptr<ZUVVideoDraftViewController> ZUVVideoDraftViewController::self() {
    return std::static_pointer_cast<ZUVVideoDraftViewController>(shared_from_this());
}

// These names serve three callers: the upload notification, the mask's tap recognizer and the
// bar's left image. Each string must match the one used at registration.
bool ZUVVideoDraftViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoDraftViewController> actions{
        {"uploadHandler:", &ZUVVideoDraftViewController::uploadHandler},
        {"cancelPreview:", &ZUVVideoDraftViewController::cancelPreview},
        {"back", &ZUVVideoDraftViewController::back},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVVideoDraftViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGRect area = root->bounds();

    auto empty = UILabel::create(CGRectMake(0, 0, 200, 16));
    empty->setText(kEmptyText);
    empty->setTextAlignment(NSTextAlignmentCenter);
    empty->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    // Halving the middle puts the label a quarter of the way down: in a view 667 high its centre
    // is at y 166.75.
    empty->setCenter(CGPointMake(CGRectGetMidX(area), CGRectGetMidY(area) / 2));
    root->addSubview(empty);
    emptyLabel_ = empty;

    auto table = UITableView::create(CGRectMake(0, ZUVNavigationBar::kHeight, area.size.width,
                                                area.size.height - ZUVNavigationBar::kHeight),
                                     UITableViewStylePlain);
    auto page = self();
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    table->setRowHeight(ZUVDraftCell::kHeight);
    // The table is added after the empty label and covers it, so it must be clear for the text to
    // show through.
    table->setBackgroundColor(UIColor::clearColor());
    // An empty footer keeps a plain table from drawing separators for the unused space below the
    // last row.
    table->setTableFooterView(UIView::create());
    // Must come before the first dequeue, which asks for a cell by this same identifier.
    table->registerClassForCellReuseIdentifier<ZUVDraftCell>(ZUVDraftCell::kReuseIdentifier);
    root->addSubview(table);
    tableView_ = table;

    // Comes after the label and the table are in place, since it reaches both through their weak
    // references and would skip them otherwise.
    initData();
    AddNotificationObserver(shared_from_this(), "uploadHandler:", ZUVUploadTask::kUploadNotification);
}

void ZUVVideoDraftViewController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    // Redraws from draftArr_ without asking the upload task again. The entries are shared
    // pointers, so changes made to a draft object while another page was on top appear here.
    if (auto table = tableView_.lock()) table->reloadData();
    configCustomNavigation();
}

void ZUVVideoDraftViewController::configCustomNavigation() {
    // viewWillAppear runs again each time the page comes back, and the flag keeps it from adding a
    // second bar.
    if (navigationBarMade_) return;
    navigationBarMade_ = true;
    addZUVNavigationBar();
    bar()->setTitle(kTitle);
    bar()->addLeftImage(UIImage::imageNamed("back_center"), "back");
}

void ZUVVideoDraftViewController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUVVideoDraftViewController::initData() {
    draftArr_ = ZUVUploadTask::sharedInstance()->draftsArr();
    if (auto empty = emptyLabel_.lock()) empty->setHidden(!draftArr_.empty());
    if (auto table = tableView_.lock()) table->reloadData();
}

// Reverses the stored order. With 3 drafts, row 0 gives index 2 and row 2 gives index 0; row 3
// gives -1 and so null, as does any row of an empty list. The size is made signed before the
// subtraction, which would wrap around in an unsigned type.
std::shared_ptr<ZUVVideoDraftEntity> ZUVVideoDraftViewController::draftAtRow(int64_t row) const {
    const int64_t index = static_cast<int64_t>(draftArr_.size()) - 1 - row;
    if (index < 0 || index >= static_cast<int64_t>(draftArr_.size())) return nullptr;
    return draftArr_[static_cast<std::size_t>(index)];
}

int64_t ZUVVideoDraftViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(draftArr_.size());
}

UITableViewCellPtr ZUVVideoDraftViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                      NSIndexPath indexPath) {
    auto cell = std::static_pointer_cast<ZUVDraftCell>(
        tableView->dequeueReusableCellWithIdentifierForIndexPath(ZUVDraftCell::kReuseIdentifier, indexPath));
    cell->setDelegate(std::static_pointer_cast<ZUVDraftCellDelegate>(self()));
    cell->setDraftEntity(draftAtRow(indexPath.row));
    return cell;
}

void ZUVVideoDraftViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto draft = draftAtRow(indexPath.row);
    auto navigation = navigationController();
    // Without a navigation controller there is nowhere to push, so the form isn't even created.
    if (!draft || !navigation) return;
    auto form = ZUVPublishViewController::create();
    form->setDraft(draft);
    navigation->pushViewController(form, true);
}

void ZUVVideoDraftViewController::commitEditingStyle(const std::shared_ptr<UITableView>& tableView,
                                                     UITableViewCellEditingStyle editingStyle, NSIndexPath indexPath) {
    if (editingStyle != UITableViewCellEditingStyleDelete) return;
    auto draft = draftAtRow(indexPath.row);
    if (!draft) return;
    // The task's list and draftArr_ are separate copies, so the draft has to be removed from both.
    ZUVUploadTask::sharedInstance()->clearDraft(draft);
    // The row count must drop before deleteRowsAtIndexPaths, because the table checks its data
    // source against the deletion. The search finds an entry because draft was just taken from
    // this vector. With 3 drafts, deleting row 0 removes index 2, and the old row 1 becomes row 0,
    // still at index 1.
    draftArr_.erase(std::find(draftArr_.begin(), draftArr_.end(), draft));
    tableView->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimationLeft);
    // The empty box says so again.
    if (auto empty = emptyLabel_.lock()) empty->setHidden(!draftArr_.empty());
}

// Moves the navigation to the main queue, where UIKit work belongs, whichever thread posted the
// notification. The block holds the page weakly, so a page released in the meantime is simply
// skipped.
void ZUVVideoDraftViewController::uploadHandler() {
    std::weak_ptr<ZUVVideoDraftViewController> weakSelf = self();
    DispatchQueue::main()->async([weakSelf] {
        auto page = weakSelf.lock();
        if (!page) return;
        if (auto navigation = page->navigationController()) navigation->popToRootViewControllerAnimated(false);
    });
}

// Stores the URL and the frame first, because the two build steps read them. The cover's bounds
// are converted to the page's coordinates, so scrolling is accounted for and the player can start
// exactly over the picture.
void ZUVVideoDraftViewController::DraftCellDidTapToPreview(const std::shared_ptr<ZUVDraftCell>& cell) {
    if (!cell || !cell->draftEntity()) return;
    previewUrl_ = cell->draftEntity()->videoAppUrl();
    previewCell_ = cell;
    if (auto cover = cell->videoCover()) originalFrame_ = cover->convertRectToView(cover->bounds(), view());
    buildMaskView();
    buildPlayerView(cell);
}

void ZUVVideoDraftViewController::buildMaskView() {
    // The mask is made once and stays in the view at alpha 0 between previews. UIKit sends no
    // touches to a view that transparent, so the table below remains usable.
    auto mask = maskView_.lock();
    if (!mask) {
        mask = UIImageView::create(view()->bounds());
        mask->setUserInteractionEnabled(true);
        mask->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "cancelPreview:"));
        mask->setAlpha(0);
        view()->addSubview(mask);
        maskView_ = mask;
    }
    // The screenshot is taken while the mask is still transparent; once faded in, it would be part
    // of its own picture.
    mask->setImage(UIImage_ImageEffects::applyBlurWithRadius(UIView_Screenshot::screenshot(view()), kDraftBlurRadius,
                                                             nullptr, 1));
    view()->bringSubviewToFront(mask);
    UIView::animateWithDuration(kDraftFadeDuration, [mask] { mask->setAlpha(1); });
}

void ZUVVideoDraftViewController::buildPlayerView(const std::shared_ptr<ZUVDraftCell>& cell) {
    // A draft whose URL lies outside the app's folders opens nothing.
    if (playerImageView_.lock() || !previewUrl_) return;
    const UIImagePtr cover = cell->draftEntity()->videoCover;
    auto player = SimpleVideoPlayer::create(*previewUrl_, UIImage::imageNamed("play_hud"), cover);
    if (!player) return;
    player->setBackgroundColor(UIColor::blackColor());
    // Set outside the animation so that it becomes the starting point from which the player grows.
    player->setFrame(originalFrame_);
    view()->addSubview(player);
    playerImageView_ = player;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // A square as wide as the screen, centred vertically: on a 375 by 667 screen it is 375 on each
    // side with its top at y 146.
    const CGRect square = CGRectMake(0, (screen.height - screen.width) / 2, screen.width, screen.width);
    UIView::animateWithDurationUsingSpringWithDamping(kDraftSpringDuration, 0, kDraftShowDamping,
                                                      kDraftSpringVelocity, UIViewAnimationOptionCurveEaseIn,
                                                      [player, square] { player->setFrame(square); });
}

void ZUVVideoDraftViewController::cancelPreview() { hidePlayerPreview(); }

void ZUVVideoDraftViewController::hidePlayerPreview() {
    auto player = playerImageView_.lock();
    auto mask = maskView_.lock();
    // buildMaskView runs before buildPlayerView, which may return without a player when there is
    // no URL or creation fails. The mask is then up alone, and a tap on it ends here.
    if (!player) {
        if (mask) mask->setAlpha(0);
        return;
    }
    // Copied to a local so that the animation block needs neither the page nor its later values.
    const CGRect home = originalFrame_;
    UIView::animateWithDurationUsingSpringWithDamping(
        kDraftSpringDuration, 0, kDraftHideDamping, kDraftSpringVelocity, UIViewAnimationOptionCurveEaseIn,
        [player, mask, home] {
            player->setFrame(home);
            if (mask) mask->setAlpha(0);
        },
        [player](bool) { player->removeFromSuperview(); });
    // Cleared while the player is still shrinking; the animation blocks hold it until it leaves
    // the view. From here a new preview may open, and a further tap on the mask takes the branch
    // without a player.
    playerImageView_.reset();
}
