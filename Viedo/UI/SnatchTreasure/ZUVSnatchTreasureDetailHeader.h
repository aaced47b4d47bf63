#pragma once
// The table header of an issue's detail page: the prize picture, the state
// badge and title, then by the issue's state the totals and progress of a
// running issue, the count-down "揭晓倒计时 mm:ss" of a sold-out one, or the
// winning number and winner block of a drawn one; below, the signed-in
// user's copies with a grid of their snatch numbers, or "您尚未参加本期夺宝哦~".
//
// The count-down ticks every second on the server clock in the common
// run-loop modes (it goes on while the page scrolls). It stops when a model
// leaves the counting state, and at zero, when it asks the page to reload
// (OpenReward, 0.2 s later). An issue already due on arrival shows
// "揭晓倒计时 00:00" and asks for one reload; an issue asks for one reload
// only, so a server still answering "counting" causes no reload loop. The
// timer holds the header weakly and stops with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "NSTimer.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/SnatchTreasure/ZUVOpenProgressView.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UI/SnatchTreasure/ZUVWinPrizeView.h"

enum ZUVDetailHeaderAction : int64_t {
    ZUVDetailHeaderActionCheckNums = 1,  // the numbers grid was opened or closed
    ZUVDetailHeaderActionAllNums = 2,    // the grid's twentieth cell was tapped
    ZUVDetailHeaderActionFormula = 3,    // "计算公式" was tapped
};

class ZUVSnatchTreasureDetailHeader : public UIView,
                                      public UICollectionViewDataSource,
                                      public UICollectionViewDelegateFlowLayout {
public:
    static constexpr double kPictureHeight = 200;
    static constexpr double kFixedHeight = 361;
    static constexpr double kMargin = 10;
    static constexpr double kTitleTop = 20;
    static constexpr double kTitleHeight = 50;
    static constexpr double kTotalGap = 20;
    static constexpr double kSmallHeight = 12;
    static constexpr double kButtonHeight = 14.5;
    static constexpr double kBarGap = 9;
    static constexpr double kBarHeight = 4;
    static constexpr double kNotJoinedHeight = 49.5;
    static constexpr double kJoinTop = 15;
    static constexpr double kJoinHeight = 14;
    static constexpr double kGridGap = 5;
    static constexpr double kOpenRewardDelay = 0.2;
    static constexpr uint32_t kTitleColour = 0x333333;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kRedColour = 0xE6453C;
    static constexpr uint32_t kGreyColour = 0x666666;
    static constexpr uint32_t kLinkColour = 0x386AA8;
    static constexpr const char* kCountdownFormat = "揭晓倒计时 ";
    static constexpr const char* kNotJoinedText = "您尚未参加本期夺宝哦~";
    static constexpr const char* kFormulaTitle = "计算公式";

    using ClickedButtonActionBlock = std::function<void(int64_t action)>;
    using OpenRewardBlock = std::function<void()>;

    static std::shared_ptr<ZUVSnatchTreasureDetailHeader> create(CGRect frame = CGRectZero) {
        return createObject<ZUVSnatchTreasureDetailHeader>(
            [&](ZUVSnatchTreasureDetailHeader& view) { return view.initWithFrame(frame); });
    }
    ~ZUVSnatchTreasureDetailHeader() override;
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // 361, + 90 for a drawn issue, + the open grid's height.
    static double heightForViewWithInfoModel(const std::shared_ptr<ZUVTreasureModel>& info);
    static std::string daojishiStrWithTime(int64_t seconds);
    static std::string imageWithWinState(int64_t winState);

    void setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& info);
    const std::shared_ptr<ZUVTreasureModel>& treasureInfo() const { return treasureInfo_; }
    void setClickedButtonAction(ClickedButtonActionBlock block) { ClickedButtonAction = std::move(block); }
    void setOpenReward(OpenRewardBlock block) { OpenReward = std::move(block); }
    const std::shared_ptr<NSTimer>& timer() const { return timer_; }
    void setTimer(const std::shared_ptr<NSTimer>& timer) { timer_ = timer; }
    // Stops and drops the count-down.
    void stopTimer();
    // One tick of the count-down.
    void downCount();
    int64_t secondsLeft() const { return downCount_; }

    ClickedButtonActionBlock ClickedButtonAction;
    OpenRewardBlock OpenReward;

    const std::shared_ptr<UIImageView>& treasureImageView() const { return treasureImageView_; }
    const std::shared_ptr<UILabel>& treasureTitleLabel() const { return treasureTitleLabel_; }
    const std::shared_ptr<ZUVOpenProgressView>& openProgressView() const { return openProgressView_; }
    const std::shared_ptr<UILabel>& totalNeedLabel() const { return totalNeedLabel_; }
    const std::shared_ptr<UILabel>& remainLabel() const { return remainLabel_; }
    const UIViewPtr& joinDuobaoView() const { return joinDuobaoView_; }
    const std::shared_ptr<UILabel>& joinLabel() const { return joinLabel_; }
    const std::shared_ptr<UIButton>& checkSnatchNumBtn() const { return checkSnatchNumBtn_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UILabel>& unJoinDuobaoLabel() const { return unJoinDuobaoLabel_; }
    const std::shared_ptr<ZUVWinPrizeView>& winPrizeView() const { return winPrizeView_; }
    const std::shared_ptr<UIButton>& countFormulaButton() const { return countFormulaButton_; }

    // --- Numbers grid
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buttonClicked(const NSObjectPtr& sender);
    void startCountdown();
    void askForReload();
    void showCountdownText();

    std::shared_ptr<ZUVTreasureModel> treasureInfo_;
    std::shared_ptr<NSTimer> timer_;
    int64_t downCount_ = 0;
    // The issue that has asked for its reload; 0 for none yet.
    int64_t reloadAskedIssue_ = 0;
    bool winnerShown_ = false;
    UIViewPtr bottomViewContainer_;
    std::shared_ptr<UIImageView> treasureImageView_;
    std::shared_ptr<UILabel> treasureTitleLabel_;
    std::shared_ptr<ZUVOpenProgressView> openProgressView_;
    std::shared_ptr<UILabel> totalNeedLabel_;
    std::shared_ptr<UILabel> remainLabel_;
    UIViewPtr joinDuobaoView_;
    std::shared_ptr<UILabel> joinLabel_;
    std::shared_ptr<UIButton> checkSnatchNumBtn_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UILabel> unJoinDuobaoLabel_;
    std::shared_ptr<ZUVWinPrizeView> winPrizeView_;
    std::shared_ptr<UIButton> countFormulaButton_;
};
