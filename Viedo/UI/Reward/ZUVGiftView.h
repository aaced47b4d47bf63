#pragma once
// The gift panel of every tipping: a grid of gifts with their prices (two
// rows of four can be seen and chosen) over a bar with the coin balance, the
// recharge button and the give button "打赏". It shows the last gift list
// the app received at once and asks the server for a fresh one, remembers
// the gift the user picked, can preselect the gift tied to a snatch goods
// id, and reports its two buttons through one event block: it never sends a
// reward or opens a page itself, its owner does.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Json.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/Reward/Model/ZUVGiftMode.h"

enum ZUVGiftViewEventType : int64_t {
    ZUVGiftViewEventGive = 0,
    ZUVGiftViewEventRecharge = 1,
};

class ZUVGiftView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    using Event = std::function<void(int64_t type)>;

    static constexpr double kGridHeight = 192;
    static constexpr double kItemHeight = 96;
    static constexpr double kColumns = 4;
    static constexpr double kButtonHeight = 30;
    static constexpr double kGiveWidth = 50;
    static constexpr double kSideMargin = 10;
    static constexpr double kRechargeGap = 5;
    static constexpr double kLineHeight = 0.5;
    static constexpr uint32_t kPanelColour = 0xE8E8E8;
    static constexpr uint32_t kSelectedColour = 0xE8E8E8;
    static constexpr const char* kBalanceTitle = "Pivra币余额：";
    static constexpr const char* kGiveTitle = "打赏";
    static constexpr const char* kRechargeImage = "plus_pivrabi";

    static std::shared_ptr<ZUVGiftView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVGiftView>([&](ZUVGiftView& view) { return view.initWithFrame(frame); });
    }
    // Asks for the gift list, builds the grid and the bar, shows myself's
    // balance and the cached list.
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // "0" for 0 or below, else the whole number.
    void setUserBiAmmount(int64_t amount);
    int64_t userBiAmmount() const { return userBiAmmount_; }
    void setGoodsId(int64_t goodsId);
    int64_t goodsId() const { return goodsId_; }
    void setIsNeedDefaultSelect(bool need) { isNeedDefaultSelect_ = need; }
    bool isNeedDefaultSelect() const { return isNeedDefaultSelect_; }
    void setRewardedObject(NSObjectPtr object) { rewardedObject_ = std::move(object); }
    const NSObjectPtr& rewardedObject() const { return rewardedObject_; }
    void setGiftViewEvent(Event event) { giftViewEvent_ = std::move(event); }
    // Set by the owner while its reward request is out: the give button
    // reports nothing then, so one tap is one request.
    void setRewardInFlight(bool inFlight) { rewardInFlight_ = inFlight; }
    bool rewardInFlight() const { return rewardInFlight_; }

    // The "data" of a gift-list reply: its "giftList" array replaces the
    // gifts (those without a "giftid" or with a negative price left out);
    // anything else changes nothing. The choice is kept.
    void updatePrice(const Json& data);
    // Sends "GetGiftList"; a successful reply updates this panel while it
    // lives and becomes the cached list either way.
    void updateRewardGiftPriceList();

    const std::vector<std::shared_ptr<ZUVGiftMode>>& giftsArray() const { return giftsArray_; }
    // The gift the user tapped or the preselection chose; null until then.
    std::shared_ptr<ZUVGiftMode> selectedGift;

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const UIViewPtr& bottomView() const { return bottomView_; }
    const std::shared_ptr<UILabel>& banlanceLabel() const { return banlanceLabel_; }
    const std::shared_ptr<UIButton>& plusBanlaceBtn() const { return plusBanlaceBtn_; }
    const std::shared_ptr<UIButton>& giveGiftBtn() const { return giveGiftBtn_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void chargePivrabi(const NSObjectPtr& sender);
    void giveGift(const NSObjectPtr& sender);
    void buildBar();

    std::vector<std::shared_ptr<ZUVGiftMode>> giftsArray_;
    int64_t userBiAmmount_ = 0;
    int64_t goodsId_ = 0;
    bool isNeedDefaultSelect_ = false;
    bool rewardInFlight_ = false;
    NSObjectPtr rewardedObject_;
    Event giftViewEvent_;
    std::shared_ptr<UICollectionView> collectionView_;
    UIViewPtr bottomView_;
    UIViewPtr lineView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> banlanceLabel_;
    std::shared_ptr<UIButton> plusBanlaceBtn_;
    std::shared_ptr<UIButton> giveGiftBtn_;
};
