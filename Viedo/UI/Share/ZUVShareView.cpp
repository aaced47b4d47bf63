/*
 * Slides a two-row panel up over the key window while the screen behind shrinks, and slides it
 * away before telling the caller which item was tapped. The upper row holds a fixed set of partner
 * shares, the lower one the types given at creation. This view is data source and delegate of both
 * rows, tells them apart by pointer, and takes titles and pictures from one table indexed by type.
 * A tap on an item goes through dismissType to the caller's event. The flag that lets closing run
 * once is not cleared here, so one panel serves one showing.
 */
#include "UI/Share/ZUVShareView.h"

#include <array>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UI/Share/ZUVShareItemViewCell.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UICollectionViewFlowLayout.h"
#include "UIScreen.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

// An entry's place in the table below is the numeric value of its share type, so entries cannot be
// reordered or inserted without changing the types too.
struct SharePanelItem {
    const char* title;
    const char* imageName;
};

// By code, 0-9.
constexpr std::array<SharePanelItem, 10> kShareItems{{
    {"朋友圈", "share_wxzone"},
    {"微信", "share_wx"},
    {"QQ", "share_qq"},
    {"微博", "share_sina"},
    {"QQ空间", "share_qqzone"},
    {"复制链接", "share_copy"},
    {"举报", "share_report"},
    {"删除", "share_delete"},
    {"下载", "xia_zai_"},
    {"拉黑", "addToBlackList"},
}};

constexpr double kShareRowSideInset = 20;
constexpr double kShareSharesInsetTop = 20;
constexpr double kShareEventsInsetTop = 15;
constexpr double kShareItemSpacing = 20;
constexpr double kShareSeparatorHeight = 0.5;

// Read on each call and not kept, so showing and closing each place the panel by the screen's size
// at that moment.
CGSize sharePanelScreenSize() { return UIScreen::mainScreen()->bounds().size; }

// The view of the key window's root controller: the screen behind the panel.
UIViewPtr sharePanelScreenBehind(const std::shared_ptr<UIWindow>& window) {
    // Null when there is no window or no root controller; the animations then move the panel
    // alone.
    if (!window) return nullptr;
    auto root = window->rootViewController();
    return root ? root->view() : nullptr;
}

}  // namespace

// The short form offers just the copy link in the lower row; the partner shares above it are the
// same for each panel.
std::shared_ptr<ZUVShareView> ZUVShareView::create(Event event) {
    return createWithEventTypes({ZUVShareTypeCopyLink}, std::move(event));
}

std::shared_ptr<ZUVShareView> ZUVShareView::createWithEventTypes(std::vector<ZUVShareType> types, Event event) {
    return createObject<ZUVShareView>(
        [&](ZUVShareView& view) { return view.initWithEventTypes(std::move(types), std::move(event)); });
}

bool ZUVShareView::initWithEventTypes(std::vector<ZUVShareType> types, Event event) {
    const CGSize screen = sharePanelScreenSize();
    if (!UIView::initWithFrame(CGRectMake(0, 0, screen.width, screen.height))) return false;
    shareClickEvent_ = std::move(event);
    // The order here is the order on screen from left to right and is independent of the types'
    // numeric values. Both lists are filled before makeRow names this view as the rows' data
    // source.
    arrayShares_ = {ZUVShareTypeWeChat, ZUVShareTypeMoments, ZUVShareTypeQQ, ZUVShareTypeQzone, ZUVShareTypeWeibo};
    arrayEvents_ = std::move(types);

    maskView_ = UIView::create(CGRectMake(0, 0, screen.width, screen.height));
    maskView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    // Starts transparent; show fades it in and dismissType fades it out, while the half-black
    // colour itself stays the same.
    maskView_->setAlpha(0);
    addSubview(maskView_);
    // The action is found by name through lookupAction, so this string and the cancel button's
    // must match the entries in its table.
    gestureTap_ = UITapGestureRecognizer::create(sharedView(), "dismiss");
    maskView_->addGestureRecognizer(gestureTap_);

    // Its top edge at the bottom of the screen until shown.
    bottomView_ = UIView::create(CGRectMake(0, screen.height, screen.width, heightBottom_));
    bottomView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xEDEDED));
    addSubview(bottomView_);

    // makeRow adds the row to the bottom view, so that view has to exist by now.
    collectionViewShares_ = makeRow(CGRectMake(0, 0, screen.width, kSharesRowHeight), kShareSharesInsetTop);
    // Covers the last half point of the upper row and is added after it, so it is drawn on top.
    auto separator = UIView::create(CGRectMake(kShareRowSideInset, kSharesRowHeight - kShareSeparatorHeight,
                                               screen.width - 2 * kShareRowSideInset, kShareSeparatorHeight));
    separator->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xD9D9D9));
    bottomView_->addSubview(separator);
    collectionViewEvents_ = makeRow(CGRectMake(0, kSharesRowHeight, screen.width, kEventsRowHeight), kShareEventsInsetTop);

    auto cancel = UIButton::buttonWithType(UIButtonTypeCustom);
    cancel->setFrame(CGRectMake(0, heightBottom_ - kCancelHeight, screen.width, kCancelHeight));
    cancel->setTitle(kCancelTitle, UIControlStateNormal);
    cancel->titleLabel()->setFont(MakeSystemFont(17));
    cancel->setTitleColor(UIColor_Extend::colorWithRGBHex(0x333333), UIControlStateNormal);
    cancel->setBackgroundColor(UIColor::whiteColor());
    cancel->addTarget(sharedView(), "cancelAction:", UIControlEventTouchUpInside);
    bottomView_->addSubview(cancel);
    cancelButton_ = cancel;
    return true;
}

std::shared_ptr<UICollectionView> ZUVShareView::makeRow(CGRect frame, double insetTop) {
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(CGSizeMake(kItemWidth, kItemHeight));
    const double spacing = ZUVCommonDefine::changeWidth(kShareItemSpacing);
    layout->setMinimumLineSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setSectionInset(UIEdgeInsetsMake(insetTop, kShareRowSideInset, 0, kShareRowSideInset));
    auto row = UICollectionView::create(frame, layout);
    row->setBackgroundColor(UIColor::clearColor());
    row->showsHorizontalScrollIndicator = false;
    row->registerClassForCellWithReuseIdentifier<ZUVShareItemViewCell>(ZUVShareItemViewCell::kReuseIdentifier);
    // Needs the view to be owned by a shared pointer already, so it cannot run from a constructor.
    auto self = std::static_pointer_cast<ZUVShareView>(shared_from_this());
    // Held weakly, because this view owns the row: strong references back would keep both alive
    // forever.
    row->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    row->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    bottomView_->addSubview(row);
    return row;
}

std::string ZUVShareView::stringForShareType(int64_t type) {
    // The sign is checked before the cast, since -1 would turn into a huge index. A code outside
    // the table gives an empty string.
    if (type < 0 || type >= static_cast<int64_t>(kShareItems.size())) return {};
    return kShareItems[static_cast<std::size_t>(type)].title;
}

std::string ZUVShareView::imageNameForShareType(int64_t type) {
    if (type < 0 || type >= static_cast<int64_t>(kShareItems.size())) return {};
    return kShareItems[static_cast<std::size_t>(type)].imageName;
}

// A code outside the table has no name and gives null without an image lookup.
UIImagePtr ZUVShareView::imageForShareType(int64_t type) {
    const std::string name = imageNameForShareType(type);
    return name.empty() ? nullptr : UIImage::imageNamed(name);
}

// Without a key window nothing happens and no message is given. Otherwise the panel is attached
// first, as the slide and the fade work on views that are already in the window.
void ZUVShareView::show() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    window->addSubview(sharedView());
    // Closes an open keyboard, which would otherwise lie over the sheet.
    window->endEditing(true);
    CGRect frame = bottomView_->frame();
    // Applies the height as it stands now but keeps the top edge where it was, below the screen,
    // so the slide starts from there.
    bottomView_->setFrame(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, heightBottom_));

    const CGSize screen = sharePanelScreenSize();
    auto behind = sharePanelScreenBehind(window);
    // The animation block does not own the panel; the window does from here on, as its superview.
    std::weak_ptr<ZUVShareView> weak = std::static_pointer_cast<ZUVShareView>(sharedView());
    UIView::animateWithDuration(kAnimationDuration, [weak, behind, screen] {
        auto panel = weak.lock();
        if (!panel) return;
        if (behind) {
            // Shrunk, centred across and with its top edge at the top.
            behind->setTransform(CGAffineTransformMakeScale(kBehindScale, kBehindScale));
            // Placed by its centre: a transformed view's frame is not set.
            CGSize size = behind->bounds().size;
            // The bounds ignore the transform, so the scaled height is worked out here. With a
            // height of 800 and a scale of 0.9, say, the centre lies at 360, half of 720, which
            // puts the top edge at 0.
            behind->setCenter(CGPointMake(screen.width / 2, size.height * kBehindScale / 2));
        }
        CGRect sheet = panel->bottomView_->frame();
        // A sheet 300 high on a screen of 800 comes to rest with its top edge at 500.
        panel->bottomView_->setFrame(
            CGRectMake(sheet.origin.x, screen.height - sheet.size.height, sheet.size.width, sheet.size.height));
        panel->maskView_->setAlpha(1);
    });
}

// A negative type closes the panel without a choice: the animation is the same, but
// dismissClickType then reports nothing.
void ZUVShareView::dismissType(int64_t type) {
    // Once: a second tap while the panel slides away reports nothing.
    if (dismissing_) return;
    dismissing_ = true;
    const CGSize screen = sharePanelScreenSize();
    // Has to be looked up while the panel is still attached, because a view taken out of its
    // window no longer has one.
    auto behind = sharePanelScreenBehind(window());
    // The closing animation keeps the panel until the block has run.
    auto self = std::static_pointer_cast<ZUVShareView>(sharedView());
    std::weak_ptr<ZUVShareView> weak = self;
    UIView::animateWithDuration(
        kAnimationDuration,
        [weak, behind, screen] {
            auto panel = weak.lock();
            if (!panel) return;
            if (behind) {
                // The transform goes first: only once it is the identity can the frame below be
                // set directly.
                behind->setTransform(CGAffineTransformIdentity);
                CGSize size = behind->bounds().size;
                behind->setFrame(CGRectMake(0, 0, size.width, size.height));
            }
            CGRect sheet = panel->bottomView_->frame();
            panel->bottomView_->setFrame(CGRectMake(sheet.origin.x, screen.height, sheet.size.width, sheet.size.height));
            panel->maskView_->setAlpha(0);
        },
        [self, type](bool) {
            // The panel is gone before the caller hears of the choice, so whatever the caller then
            // shows does not compete with it.
            self->removeFromSuperview();
            self->dismissClickType(type);
        });
}

void ZUVShareView::dismissClickType(int64_t type) {
    if (type < 0 || !shareClickEvent_) return;
    shareClickEvent_(static_cast<ZUVShareType>(type));
}

// The dimming is applied when a cell is filled, so both rows are reloaded. It changes the look
// only: a dimmed item can still be tapped and reports its type.
void ZUVShareView::setDisEnableShare(bool disEnable) {
    disEnableShare_ = disEnable;
    collectionViewShares_->reloadData();
    collectionViewEvents_->reloadData();
}

// Switches just the tap on the dark area; the cancel button goes on working.
void ZUVShareView::setTapDismiss(bool tapDismiss) {
    tapDismiss_ = tapDismiss;
    gestureTap_->setEnabled(tapDismiss);
}

const std::vector<ZUVShareType>& ZUVShareView::typesOf(const std::shared_ptr<UICollectionView>& collectionView) const {
    // Any view other than the upper row is taken for the lower one.
    return collectionView == collectionViewShares_ ? arrayShares_ : arrayEvents_;
}

// Searches the upper row first, so a type present in both is found there. The result is null when
// the type is in neither row, and also when its item is scrolled out of sight and has no cell.
std::shared_ptr<ZUVShareItemViewCell> ZUVShareView::itemCellForType(ZUVShareType type) {
    for (const auto& row : {collectionViewShares_, collectionViewEvents_}) {
        // Cells are made during layout, so without this a panel that has just been created would
        // have none to return.
        row->layoutIfNeeded();
        const auto& types = typesOf(row);
        for (std::size_t index = 0; index < types.size(); ++index) {
            if (types[index] != type) continue;
            return std::dynamic_pointer_cast<ZUVShareItemViewCell>(
                row->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(static_cast<int64_t>(index), 0)));
        }
    }
    return nullptr;
}

int64_t ZUVShareView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t) {
    return static_cast<int64_t>(typesOf(collectionView).size());
}

UICollectionViewCellPtr ZUVShareView::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                             NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVShareItemViewCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVShareItemViewCell::kReuseIdentifier, indexPath));
    const auto& types = typesOf(collectionView);
    if (!cell || indexPath.item() < 0 || indexPath.item() >= static_cast<int64_t>(types.size())) return cell;
    const ZUVShareType type = types[static_cast<std::size_t>(indexPath.item())];
    // Cells are reused, so picture, title and alpha are all set each time, with alpha put back to
    // 1 when the item is not dimmed.
    cell->imageView()->setImage(imageForShareType(type));
    cell->labelDesc()->setText(stringForShareType(type));
    // On the content: the row sets the cell's own alpha from its layout.
    cell->contentView()->setAlpha(disEnableShare_ && isShareType(type) ? kDimmedAlpha : 1.0);
    return cell;
}

// A tap only starts the closing here; the type reaches the caller once the animation has ended.
void ZUVShareView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                            NSIndexPath indexPath) {
    const auto& types = typesOf(collectionView);
    if (indexPath.item() < 0 || indexPath.item() >= static_cast<int64_t>(types.size())) return;
    dismissType(types[static_cast<std::size_t>(indexPath.item())]);
}

void ZUVShareView::cancelAction(const NSObjectPtr&) { dismiss(); }

// Resolves the names given to the tap recogniser and the cancel button; both lead to the same
// handler. Names not in the table are passed on to the base view.
bool ZUVShareView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVShareView> actions{{"cancelAction:", &ZUVShareView::cancelAction},
                                                   {"dismiss", &ZUVShareView::cancelAction}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
