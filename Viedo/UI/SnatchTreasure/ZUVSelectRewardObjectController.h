#pragma once
// "选择打赏对象": joining an issue of the lottery by tipping. A grid of the
// people one may tip (the first marked), a copies row (minus, a number
// field, plus) and the gift panel with the goods' gift chosen. Its give
// button checks sign-in, gift, person and the balance against price x
// copies, sends "RewardUser" with the count, and on success takes the new
// balance, shows the pop-up with "x<copies>" and posts
// "RewardSuccessJoinDuobaoNotification" once.
//
// Coins are never spent twice: one request at a time (the HUD takes every
// touch, the panel's give button reports nothing meanwhile) and never
// resent; after a refusal or a lost reply the balance is read again and
// nothing is posted. Openers create it, set goodsId and push it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Json.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UITextField.h"
#include "UITextFieldDelegate.h"
#include "UI/Reward/ZUVGiftView.h"

class ZUVSelectRewardObjectController : public ZUVBaseViewController,
                                        public UICollectionViewDataSource,
                                        public UICollectionViewDelegateFlowLayout,
                                        public UITextFieldDelegate {
public:
    static constexpr const char* kTitle = "选择打赏对象";
    static constexpr const char* kCopiesTitle = "选择打赏份数";
    static constexpr const char* kPeopleApiKey = "GetRewardUserList";
    static constexpr const char* kRewardApiKey = "RewardUser";
    static constexpr const char* kRewardSuccessJoinDuobaoNotification = "RewardSuccessJoinDuobaoNotification";
    static constexpr const char* kPeopleFailedMessage = "获取打赏对象失败";
    static constexpr const char* kPeopleEmptyMessage = "获取打赏对象为空";
    static constexpr const char* kNoPersonMessage = "你还没有选择打赏对象！";
    static constexpr const char* kPageCode = "A43";
    static constexpr const char* kRechargeTapPosition = "A43:103";
    static constexpr const char* kAlertRechargePosition = "A43:104";
    static constexpr double kItemHeight = 122;
    static constexpr double kGridHeight = 244;
    static constexpr double kGridRoomBelow = 355;
    static constexpr double kBottomHeight = 291;
    static constexpr double kCopiesRowHeight = 55;
    static constexpr double kStepperWidth = 108;
    static constexpr double kStepperHeight = 30;
    static constexpr double kStepButtonSide = 29;
    static constexpr uint32_t kLineColour = 0xE8E8E8;
    // The copies field takes digits only, at most this many.
    static constexpr int64_t kMostCopyDigits = 5;
    static constexpr int64_t kMostCopies = 99999;

    static std::shared_ptr<ZUVSelectRewardObjectController> create() {
        return createObject<ZUVSelectRewardObjectController>();
    }
    ~ZUVSelectRewardObjectController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    int64_t goodsId = 0;
    std::vector<std::shared_ptr<ZUVPersonInfo>> rewardObjects;

    // The copies a text stands for: a whole number of 1 to kMostCopies in
    // digits only; anything else (empty, 0, other characters, too long)
    // counts as 1.
    static int64_t copiesOfText(const std::string& text);
    // The people of a "GetRewardUserList" list, in order: objects with a
    // uid other than 0 (a person without one could not be tipped).
    static std::vector<std::shared_ptr<ZUVPersonInfo>> rewardPeopleOfList(const Json& list);

    void setupUI();
    void refreshHeader();
    void loadRewardedData();
    void congfigRewardedObjectInfo(const Json& list);
    void handleGiftViewEvent(int64_t type);
    void giveGift();
    void rewardVideoOperation();
    void rewardObjectWithParameters(const Json& parameters, const std::string& api);
    void rewardSuccessHandle();
    void rewardSuccessReportToServe();
    void rewWardFailReportToServe(int64_t errcode);
    void chargePivrabi();
    void chargePivrabiWithMinMargin(int64_t margin, bool isPlus);
    void copiesAdd(const NSObjectPtr& sender = nullptr);
    void copiesMinus(const NSObjectPtr& sender = nullptr);
    void loginSuccess(const NSObjectPtr& notification = nullptr);
    void dimissKeyBaord(const NSObjectPtr& gesture);
    void keyboardWillShowHeight(double height, double duration) override;
    void keyboardWillHidden() override;
    // The analytics route of a position of this page: the position alone
    // while the page has no route of its own.
    std::string statRoute(const std::string& position) const;

    const std::shared_ptr<UITextField>& countTextFiled() const { return countTextFiled_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUVGiftView>& giftView() const { return giftView_; }
    const UIViewPtr& dimissKeyBoardView() const { return dimissKeyBoardView_; }
    const std::shared_ptr<UIButton>& minusButton() const { return minusButton_; }
    const std::shared_ptr<UIButton>& plusButton() const { return plusButton_; }
    int64_t rewardCount() const { return rewardCount_; }
    bool rewardInFlight() const { return inFlight_; }

    // --- Collection
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    // --- Copies field
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& replacementString) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    // A touch outside the field ends editing.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVSelectRewardObjectController> sharedSelf();
    void buildCopiesRow();
    void refreshHeaderAction(const NSObjectPtr&) { refreshHeader(); }

    std::shared_ptr<UITextField> countTextFiled_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUVGiftView> giftView_;
    UIViewPtr bottomView_;
    UIViewPtr copiesRow_;
    UIViewPtr stepperBox_;
    std::shared_ptr<UIButton> minusButton_;
    std::shared_ptr<UIButton> plusButton_;
    UIViewPtr dimissKeyBoardView_;
    int64_t rewardCount_ = 0;
    bool inFlight_ = false;
    bool observesLogin_ = false;
};
