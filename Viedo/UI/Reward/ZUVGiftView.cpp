/*
 * Presents the gifts in a grid over a bar with the balance, a recharge button and a give button.
 * The grid is filled at once from the cached list and again when the "GetGiftList" reply arrives,
 * both through updatePrice. A tap, or the preselection made while cells are filled, sets
 * selectedGift, which the tipping flow reads when the give button reports its event. The panel
 * itself neither checks the balance nor sends a tip.
 */
#include "UI/Reward/ZUVGiftView.h"

#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonRecord.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UI/Reward/ZUVGiftCollectionCell.h"
#include "UICollectionViewFlowLayout.h"
#include "UIScreen.h"

namespace {

constexpr double kGiveCornerRadius = 5;
constexpr double kBarFontSize = 14;

// A gift the grid can offer: it has an id to send and no negative price.
bool isOfferableGift(const Json& element, const ZUVGiftMode& gift) {
    return element.contains("giftid") && gift.giftid > 0 && gift.price >= 0;
}

std::shared_ptr<UILabel> barLabel(uint32_t colour) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(kBarFontSize));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    return label;
}

}  // namespace

// Calls shared_from_this, directly and through its helpers, so the panel must already be owned by
// a shared_ptr when this runs.
bool ZUVGiftView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    updateRewardGiftPriceList();
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kPanelColour));

    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    // The width comes from the screen, not from the frame. With both spacings at 0, kColumns items
    // fill a row exactly when the panel is as wide as the screen, as the tipping flow makes it.
    layout->setItemSize(CGSizeMake(width / kColumns, kItemHeight));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(CGRectMake(0, 0, frame.size.width, kGridHeight), layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->setScrollEnabled(false);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVGiftCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVGiftCollectionCell>());
    auto self = std::static_pointer_cast<ZUVGiftView>(shared_from_this());
    // The panel owns the collection view, so the view gets weak pointers back; strong ones would
    // keep the two alive together.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);

    // Has to come before the balance is set, because setUserBiAmmount writes into a label made
    // here.
    buildBar();
    auto myself = ZUVPersonInfo::getMyself();
    setUserBiAmmount(myself ? myself->biAmount : 0);
    // Opens with the list of an earlier reply while the new one is on its way. Before any reply
    // was cached there may be nothing to read, and updatePrice then leaves the grid empty.
    updatePrice(ZUVRewardInfoManager::shareInstance()->oldGiftData);
    return true;
}

void ZUVGiftView::buildBar() {
    bottomView_ = UIView::create();
    bottomView_->setBackgroundColor(UIColor::whiteColor());
    addSubview(bottomView_);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kPanelColour));
    bottomView_->addSubview(lineView_);

    titleLabel_ = barLabel(0x333333);
    titleLabel_->setText(kBalanceTitle);
    bottomView_->addSubview(titleLabel_);
    banlanceLabel_ = barLabel(0xE6453C);
    bottomView_->addSubview(banlanceLabel_);

    plusBanlaceBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    plusBanlaceBtn_->setImage(UIImage::imageNamed(kRechargeImage), UIControlStateNormal);
    // This name and "giveGift:" below must match the table in lookupAction, or the button finds no
    // method here.
    plusBanlaceBtn_->addTarget(sharedView(), "chargePivrabi:", UIControlEventTouchUpInside);
    bottomView_->addSubview(plusBanlaceBtn_);

    giveGiftBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    giveGiftBtn_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    giveGiftBtn_->setTitle(kGiveTitle, UIControlStateNormal);
    giveGiftBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    giveGiftBtn_->titleLabel()->setFont(MakeSystemFont(kBarFontSize));
    giveGiftBtn_->layer()->setCornerRadius(kGiveCornerRadius);
    giveGiftBtn_->addTarget(sharedView(), "giveGift:", UIControlEventTouchUpInside);
    bottomView_->addSubview(giveGiftBtn_);
}

void ZUVGiftView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    collectionView_->setFrame(CGRectMake(0, 0, size.width, kGridHeight));
    // A panel lower than the grid gets a bar of height 0 instead of a negative one.
    const double barHeight = std::max(0.0, size.height - kGridHeight);
    bottomView_->setFrame(CGRectMake(0, kGridHeight, size.width, barHeight));
    lineView_->setFrame(CGRectMake(0, 0, size.width, kLineHeight));

    const CGSize title = titleLabel_->sizeThatFits(CGSizeMake(size.width, barHeight));
    titleLabel_->setFrame(CGRectMake(kSideMargin, (barHeight - title.height) / 2, title.width, title.height));
    const CGSize balance = banlanceLabel_->sizeThatFits(CGSizeMake(size.width, barHeight));
    // The bar is laid out from left to right: the balance starts where the title ends, and the
    // recharge button follows the balance. Each frame must therefore be set before the next one is
    // computed.
    const double balanceX = CGRectGetMaxX(titleLabel_->frame());
    banlanceLabel_->setFrame(CGRectMake(balanceX, (barHeight - balance.height) / 2, balance.width, balance.height));
    auto image = plusBanlaceBtn_->imageForState(UIControlStateNormal);
    // If the recharge image is missing, the button has width 0 and takes no room.
    const double plusWidth = image ? image->size().width : 0;
    plusBanlaceBtn_->setFrame(CGRectMake(CGRectGetMaxX(banlanceLabel_->frame()) + kRechargeGap,
                                         (barHeight - kButtonHeight) / 2, plusWidth, kButtonHeight));
    // Placed from the right edge, so a longer balance does not move it.
    giveGiftBtn_->setFrame(CGRectMake(size.width - kSideMargin - kGiveWidth, (barHeight - kButtonHeight) / 2,
                                      kGiveWidth, kButtonHeight));
}

void ZUVGiftView::setUserBiAmmount(int64_t amount) {
    userBiAmmount_ = amount;
    // The amount is stored as given but shown as at least 0: -5 reads "0". The layout is asked for
    // again because a longer number pushes the recharge button to the right.
    banlanceLabel_->setText(amount <= 0 ? std::string("0") : std::to_string(amount));
    setNeedsLayout();
}

void ZUVGiftView::setGoodsId(int64_t goodsId) {
    goodsId_ = goodsId;
    // The preselection happens while cells are filled, so the grid has to be filled again for a
    // new goods id to take effect.
    collectionView_->reloadData();
}

// Data without a "giftList" array leaves the present grid as it is. A readable but empty list does
// replace it, with no gifts.
void ZUVGiftView::updatePrice(const Json& data) {
    if (!data.is_object()) return;
    auto list = data.find("giftList");
    if (list == data.end() || !list->is_array()) return;
    std::vector<std::shared_ptr<ZUVGiftMode>> gifts;
    for (const Json& element : ZUVReplyList::leading(*list, ZUVReplyList::kMostPerPage)) {
        auto gift = JsonRecord::recordFromJson<ZUVGiftMode>(element);
        // Of three elements with ids 3, 0 and 8 and prices 10, 5 and -1, the first alone is kept:
        // the second has no usable id and the third a negative price.
        if (gift && isOfferableGift(element, *gift)) gifts.push_back(std::move(gift));
    }
    giftsArray_ = std::move(gifts);
    collectionView_->reloadData();
}

void ZUVGiftView::updateRewardGiftPriceList() {
    // The request does not keep the panel alive. If the panel has gone by the time of the reply,
    // its update is skipped but the cache is still written for the next one.
    std::weak_ptr<ZUVGiftView> weak = std::static_pointer_cast<ZUVGiftView>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetGiftList", Json(),
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (!success || !result || !result->success || !result->dataOriginal().is_object()) return;
            const Json& data = result->dataOriginal();
            if (auto panel = weak.lock()) panel->updatePrice(data);
            // A reply without a readable list keeps the cached one, so the
            // next panel still opens with gifts.
            auto list = data.find("giftList");
            if (list != data.end() && list->is_array()) ZUVRewardInfoManager::shareInstance()->oldGiftData = data;
        });
}

int64_t ZUVGiftView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(giftsArray_.size());
}

UICollectionViewCellPtr ZUVGiftView::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                            NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVGiftCollectionCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVGiftCollectionCell>(), indexPath));
    const int64_t item = indexPath.item();
    // An index outside the list returns the cell without giving it a gift, so giftsArray_ is not
    // read past its end.
    if (!cell || item < 0 || item >= static_cast<int64_t>(giftsArray_.size())) return cell;
    const auto& gift = giftsArray_[static_cast<std::size_t>(item)];
    cell->setGiftModel(gift);
    // Cells are reused, so the highlight of an earlier gift has to be wiped before the test below.
    cell->setBackgroundColor(UIColor::whiteColor());
    // The first two gifts never take part in the preselection.
    if (isNeedDefaultSelect_ && item > 1 && gift->goodsid == goodsId_) {
        cell->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSelectedColour));
        selectedGift = gift;
    }
    return cell;
}

void ZUVGiftView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                           NSIndexPath indexPath) {
    const int64_t item = indexPath.item();
    if (item < 0 || item >= static_cast<int64_t>(giftsArray_.size())) return;
    // Clears the visible cells first, which also takes the colour off a preselected gift, so that
    // one highlight is left.
    for (const auto& cell : collectionView->visibleCells()) cell->setBackgroundColor(UIColor::whiteColor());
    // There may be no cell for this index at the moment; the gift is selected all the same.
    if (auto cell = collectionView->cellForItemAtIndexPath(indexPath))
        cell->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSelectedColour));
    selectedGift = giftsArray_[static_cast<std::size_t>(item)];
}

void ZUVGiftView::chargePivrabi(const NSObjectPtr&) {
    // Not held back by rewardInFlight_, unlike the give button below.
    if (giftViewEvent_) giftViewEvent_(ZUVGiftViewEventRecharge);
}

void ZUVGiftView::giveGift(const NSObjectPtr&) {
    // Drops the tap while a tip is waiting for its reply, before the event reaches the tipping
    // flow and its own test.
    if (rewardInFlight_ || !giftViewEvent_) return;
    giftViewEvent_(ZUVGiftViewEventGive);
}

bool ZUVGiftView::lookupAction(const std::string& name, ActionHandler* handler) {
    // Maps the names given to addTarget in buildBar to methods; a name not listed here is left to
    // UIView.
    static const ActionTable<ZUVGiftView> actions{{"chargePivrabi:", &ZUVGiftView::chargePivrabi},
                                                  {"giveGift:", &ZUVGiftView::giveGift}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
