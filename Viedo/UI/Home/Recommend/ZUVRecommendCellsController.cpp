/*
 * Runs the recommend page as one collection view: the carousel, the topic strip, a section for
 * each video category and a closing section of further category names. viewDidLoad creates the
 * model, builds the collection and starts the load, whose handler reloads the whole view. The data
 * source and layout methods keep no section table; they work out what a section is from the
 * model's current lists through sortAt and moreSection. A change to those lists therefore has to
 * be followed by a reload. Taps push the topic, player or today's picks page.
 */
#include "UI/Home/Recommend/ZUVRecommendCellsController.h"

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVCellIdentifier.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Recommend/ZUVRecommendAdThemeFootHolderView.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/Recommend/ZUVRecommendListCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeFooterView.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendReusableHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesViewController.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UICollectionViewFlowLayout.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {
// The collection view starts this far down and is shortened by the same amount, so its foot still
// meets the screen's.
constexpr double kBarHeight = 64;
// Used between lines, between items and as the side inset, so the gaps around the cards match.
constexpr double kSpacing = 6;
}  // namespace

// The order matters: the collection's data source methods read model_, so the model must exist
// first, and the load's handler reloads collectView_, so the collection must be built before the
// load starts.
void ZUVRecommendCellsController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar_Back();
    addZUVNavigationBar();
    model_ = ZUVRecommendControllerModel::create();
    buildCollection();
    load();
}

// Every cell and supplementary class is registered here under the identifier it is later dequeued
// with; a new kind of section needs its registration added, or dequeuing it fails. Headers and
// footers have two classes each, one for category sections and one for the closing section.
void ZUVRecommendCellsController::buildCollection() {
    auto self = std::static_pointer_cast<ZUVRecommendCellsController>(shared_from_this());
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto layout = UICollectionViewFlowLayout::create();
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    collectView_ = UICollectionView::create(
        CGRectMake(0, kBarHeight, screen.size.width, screen.size.height - kBarHeight), layout);
    collectView_->setBackgroundColor(UIColor::whiteColor());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendHeaderCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendHeaderCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendThemeCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendThemeCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendListCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendListCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVRecommendMoreTypeCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendMoreTypeCell>());
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendReusableHeaderView>(
        UICollectionElementKindSectionHeader, ZUVRecommendReusableHeaderView::kReuseIdentifier);
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendMoreTypeHeaderView>(
        UICollectionElementKindSectionHeader, ZUVCellIdentifier<ZUVRecommendMoreTypeHeaderView>());
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendAdThemeFootHolderView>(
        UICollectionElementKindSectionFooter, ZUVCellIdentifier<ZUVRecommendAdThemeFootHolderView>());
    collectView_->registerClassForSupplementaryViewOfKind<ZUVRecommendMoreTypeFooterView>(
        UICollectionElementKindSectionFooter, ZUVCellIdentifier<ZUVRecommendMoreTypeFooterView>());
    // Weak in both roles, since the page owns the collection view and strong pointers back would
    // form a cycle.
    collectView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectView_);
}

// The handler holds the page weakly, so a load still under way when the page is closed doesn't
// keep it alive, and a late reply does nothing. Both arguments are ignored because the whole
// collection is reloaded whatever part was shown.
void ZUVRecommendCellsController::load() {
    std::weak_ptr<ZUVRecommendCellsController> weak =
        std::static_pointer_cast<ZUVRecommendCellsController>(shared_from_this());
    ZUVRecommendControllerModel::LoadHandlers handlers;
    handlers.shown = [weak](std::size_t, bool) {
        if (auto self = weak.lock()) self->collectView_->reloadData();
    };
    model_->loadHomePage(std::move(handlers));
}

// Index of the closing section, right after the categories: with 3 categories it is
// kFirstSortSection + 3. It moves whenever the category list changes, so it is computed on each
// call and not stored.
int64_t ZUVRecommendCellsController::moreSection() const {
    return kFirstSortSection + static_cast<int64_t>(model_->arraySortDatas.size());
}

// Maps a section to its category. Null means that the section isn't a category, and the other
// methods use that as their test to tell category sections from the rest.
std::shared_ptr<ZUVHomeSort> ZUVRecommendCellsController::sortAt(int64_t section) const {
    // Kept signed so that the sections ahead of the categories give a negative index and are
    // refused, where an unsigned one would wrap round.
    int64_t index = section - kFirstSortSection;
    if (index < 0 || index >= static_cast<int64_t>(model_->arraySortDatas.size())) return nullptr;
    return model_->arraySortDatas[static_cast<std::size_t>(index)];
}

int64_t ZUVRecommendCellsController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    // The closing section is counted even when it has nothing to show; its item count and sizes
    // are then zero.
    return moreSection() + 1;
}

int64_t ZUVRecommendCellsController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&,
                                                            int64_t section) {
    // The carousel and the topic strip are each a single cell holding their whole list, so the
    // count is 1 or 0, not the list's length.
    if (section == kSectionCarousel) return model_->arrayRollDatas.empty() ? 0 : 1;
    if (section == kSectionTopics) return model_->arrayThemeDatas.empty() ? 0 : 1;
    if (auto sort = sortAt(section)) return static_cast<int64_t>(sort->vinfoList.size());
    // The further names are shown in one of two ways: up to kMaximumFooterChips they all go in the
    // section's footer and there are no cells; above that each gets a cell and the footer has no
    // size. The inset and footer size methods use the same threshold and must change along with
    // this one.
    std::size_t more = model_->arraySortMore.size();
    return more > kMaximumFooterChips ? static_cast<int64_t>(more) : 0;
}

UICollectionViewCellPtr ZUVRecommendCellsController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    if (indexPath.section == kSectionCarousel) {
        auto cell = std::dynamic_pointer_cast<ZUVRecommendHeaderCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendHeaderCell>(), indexPath));
        // Set only when the list differs, so scrolling the carousel back into view or reloading
        // the same items doesn't set it up again.
        if (cell && cell->viewPage()->imageInfos() != model_->arrayRollDatas) {
            cell->viewPage()->setImageInfos(model_->arrayRollDatas);
            cell->viewPage()->setDuration(kCarouselDuration);
        }
        return cell;
    }
    if (indexPath.section == kSectionTopics) {
        auto cell = std::dynamic_pointer_cast<ZUVRecommendThemeCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendThemeCell>(), indexPath));
        if (cell) {
            cell->viewTheme->setItems(model_->arrayThemeDatas);
            std::weak_ptr<ZUVRecommendCellsController> weak =
                std::static_pointer_cast<ZUVRecommendCellsController>(shared_from_this());
            // The page owns the cell through the collection view, so the callback holds the page
            // weakly to avoid a cycle. It is assigned on each pass, as the cell may be new or
            // reused.
            cell->viewTheme->blockDidSelect = [weak](const std::shared_ptr<ZUVHomeTopicModel>& topic) {
                if (auto self = weak.lock()) self->openTopic(topic);
            };
        }
        return cell;
    }
    // Past this point only the closing section is left.
    if (sortAt(indexPath.section)) return videoCard(collectionView, indexPath);

    auto cell = std::dynamic_pointer_cast<ZUVRecommendMoreTypeCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendMoreTypeCell>(), indexPath));
    auto index = static_cast<std::size_t>(indexPath.item());
    if (cell && index < model_->arraySortMore.size()) cell->labelDesc->setText(model_->arraySortMore[index]->name);
    return cell;
}

// Fills a card from two lists matched by position: a non-null adInfos[2] takes the place of
// vinfoList[2]. The ad list may be shorter or hold nulls, and the video is shown in those places.
// The number of cards follows vinfoList alone, so an ad replaces a video and never adds a card.
UICollectionViewCellPtr ZUVRecommendCellsController::videoCard(const std::shared_ptr<UICollectionView>& collectionView,
                                                               NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVRecommendListCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRecommendListCell>(), indexPath));
    auto sort = sortAt(indexPath.section);
    auto index = static_cast<std::size_t>(indexPath.item());
    // Without a matching video the dequeued cell is returned unfilled, because the collection view
    // still needs a cell.
    if (!cell || !sort || index >= sort->vinfoList.size()) return cell;
    cell->showDescOP = true;
    // Today's picks may put a promoted item in a video's place.
    auto ad = sort->isTodayFeatured && index < sort->adInfos.size() ? sort->adInfos[index] : nullptr;
    // Both branches set the ad switch and the icon's interaction, since a reused card may last
    // have shown the other kind.
    if (ad) {
        cell->setAdInfo(ad);
        cell->setIsShowAdInfo(true);
        cell->imageViewIcon->setUserInteractionEnabled(false);
    } else {
        cell->setIsShowAdInfo(false);
        cell->setItem(sort->vinfoList[index]);
        cell->imageViewIcon->setUserInteractionEnabled(true);
    }
    return cell;
}

// Reached from the topic strip's callback, not from this page's own selection method, because the
// strip is a collection view inside one cell. Without a navigation controller the tap is dropped.
void ZUVRecommendCellsController::openTopic(const std::shared_ptr<ZUVHomeTopicModel>& topic) {
    auto navigation = navigationController();
    if (!topic || !navigation) return;
    auto page = ZUVThemeCarouselController::create();
    page->setInfoTopic(topic);
    navigation->pushViewController(page, true);
}

// Opens the player for a video card. Taps on the carousel, topic strip and closing section cells
// end at the null category.
void ZUVRecommendCellsController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                           NSIndexPath indexPath) {
    auto sort = sortAt(indexPath.section);
    auto index = static_cast<std::size_t>(indexPath.item());
    if (!sort || index >= sort->vinfoList.size()) return;
    // The same test as in videoCard, and the two must agree: a promoted card hides the video at
    // its index, which would otherwise start playing when the ad is tapped.
    if (sort->isTodayFeatured && index < sort->adInfos.size() && sort->adInfos[index]) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto play = ZUVPlayController::create();
    // The video, route and source are all set before the push, so the player has them by the time
    // it appears.
    play->setInfoViedo(sort->vinfoList[index]);
    play->route = "A01";
    play->setSource(std::static_pointer_cast<UIViewController>(shared_from_this()));
    navigation->pushViewController(play, true);
}

// Picks the header or footer by section kind; any kind other than a header is treated as a footer.
std::shared_ptr<UICollectionReusableView> ZUVRecommendCellsController::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
    int64_t section = indexPath.section;
    bool header = kind == UICollectionElementKindSectionHeader;
    if (auto sort = sortAt(section)) {
        if (header) {
            auto view = std::dynamic_pointer_cast<ZUVRecommendReusableHeaderView>(
                collectionView->dequeueReusableSupplementaryViewOfKind(
                    kind, ZUVRecommendReusableHeaderView::kReuseIdentifier, indexPath));
            if (view) {
                view->setItem(sort);
                // The tag carries the section to viedoMoreClick, which subtracts the same base. It
                // is written on every pass because a reused header may come from another section.
                view->buttonMore->setTag(kMoreButtonTagBase + section);
                // A reused header keeps its one target.
                view->buttonMore->removeTarget(nullptr, "", UIControlEventTouchUpInside);
                view->buttonMore->addTarget(shared_from_this(), "viedoMoreClick:", UIControlEventTouchUpInside);
            }
            return view;
        }
        auto view = std::dynamic_pointer_cast<ZUVRecommendAdThemeFootHolderView>(
            collectionView->dequeueReusableSupplementaryViewOfKind(
                kind, ZUVCellIdentifier<ZUVRecommendAdThemeFootHolderView>(), indexPath));
        // The last category has no line below it. The flag is set both ways, so a reused footer
        // gets its line back elsewhere.
        if (view) view->lineView->setHidden(section == moreSection() - 1);
        return view;
    }
    // In practice this is the closing section: the carousel and topic strip report zero header and
    // footer sizes, and the flow layout asks for no view of zero size.
    if (header)
        return collectionView->dequeueReusableSupplementaryViewOfKind(
            kind, ZUVCellIdentifier<ZUVRecommendMoreTypeHeaderView>(), indexPath);
    auto view = std::dynamic_pointer_cast<ZUVRecommendMoreTypeFooterView>(
        collectionView->dequeueReusableSupplementaryViewOfKind(
            kind, ZUVCellIdentifier<ZUVRecommendMoreTypeFooterView>(), indexPath));
    // The footer gets the full list; it has a size only while that list holds between 1 and
    // kMaximumFooterChips names.
    if (view) view->setItems(model_->arraySortMore);
    return view;
}

// The carousel and topic strip take the full screen width, while cards and name cells use the
// widths their own classes work out.
std::optional<CGSize> ZUVRecommendCellsController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                          NSIndexPath indexPath) {
    double width = UIScreen::mainScreen()->bounds().size.width;
    int64_t section = indexPath.section;
    if (section == kSectionCarousel) return CGSizeMake(width, ZUVRecommendHeaderCell::heightAll());
    if (section == kSectionTopics) return CGSizeMake(width, ZUVRecommendThemeCell::heightCell());
    if (sortAt(section)) return CGSizeMake(ZUVRecommendListCell::widthForCell(), ZUVRecommendListCell::heightForCell());
    return CGSizeMake(ZUVRecommendMoreTypeCell::widthCell(), ZUVRecommendMoreTypeCell::kHeightCell);
}

std::optional<UIEdgeInsets> ZUVRecommendCellsController::insetForSectionAtIndex(const Collection&, const Layout&,
                                                                                int64_t section) {
    if (section < kFirstSortSection) return UIEdgeInsetsZero;
    if (sortAt(section)) return UIEdgeInsetsMake(0, kSpacing, 0, kSpacing);
    std::size_t more = model_->arraySortMore.size();
    if (more == 0) return UIEdgeInsetsZero;
    // The foot grows to 40 when the names are cells and the section has no footer; at exactly
    // kMaximumFooterChips names it is still kSpacing, with the footer following.
    return UIEdgeInsetsMake(0, kSpacing, more > kMaximumFooterChips ? 40 : kSpacing, kSpacing);
}

std::optional<CGSize> ZUVRecommendCellsController::referenceSizeForHeaderInSection(const Collection&, const Layout&,
                                                                                   int64_t section) {
    double width = UIScreen::mainScreen()->bounds().size.width;
    if (section < kFirstSortSection) return CGSizeZero;
    if (sortAt(section)) return CGSizeMake(width, ZUVRecommendReusableHeaderView::heightHeader());
    // With no further names the title goes too, so the closing section takes up no height.
    if (model_->arraySortMore.empty()) return CGSizeZero;
    return CGSizeMake(width, ZUVRecommendMoreTypeHeaderView::kHeightHeader);
}

std::optional<CGSize> ZUVRecommendCellsController::referenceSizeForFooterInSection(const Collection&, const Layout&,
                                                                                   int64_t section) {
    double width = UIScreen::mainScreen()->bounds().size.width;
    if (section < kFirstSortSection) return CGSizeZero;
    if (sortAt(section)) return CGSizeMake(width, ZUVRecommendAdThemeFootHolderView::kHeightFoot);
    std::size_t more = model_->arraySortMore.size();
    // The reverse of the cell rule in numberOfItemsInSection: the footer has a height only when
    // the names aren't shown as cells.
    if (more == 0 || more > kMaximumFooterChips) return CGSizeZero;
    return CGSizeMake(width, ZUVRecommendMoreTypeFooterView::heightMoreFoot());
}

// Resolves an action name to a method. The key must match the string given to addTarget letter for
// letter; names not in this table go on to the base class.
bool ZUVRecommendCellsController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVRecommendCellsController> actions{
        {"viedoMoreClick:", &ZUVRecommendCellsController::viedoMoreClick}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// Handles a category header's button. The section is recovered from the tag and looked up again,
// so a tag that no longer matches a category is ignored. Only today's picks go further; for other
// categories the tap ends here. The route counts categories from 0, so the first one passes 0 to
// FormatStatCode.
void ZUVRecommendCellsController::viedoMoreClick(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    const int64_t section = button->tag() - kMoreButtonTagBase;
    auto sort = sortAt(section);
    if (!sort || !sort->isTodayFeatured) return;
    // The route is known before the screen loads, so its first event carries it.
    const std::string route = "A01:501:" + FormatStatCode(501, section - kFirstSortSection) + ":" +
                              FormatStatPosition("A07", sort->vtid) + ":102";
    auto today = ZUVTodayFeaturesViewController::create();
    // Must come before the push, which can load the screen's view.
    today->route = route;
    if (auto navigation = navigationController()) navigation->pushViewController(today, true);
    // Sent after the push, and also when there was no navigation controller to push on.
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, route, route, Json{{"s0002", "A13"}});
}
