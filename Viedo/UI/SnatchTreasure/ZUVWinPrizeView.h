#pragma once
// The winner block of a drawn issue in the detail header: on a sand-coloured
// box the winner's round avatar, nickname, copies held, lucky number and
// draw time, and a stamp on the right ("db_winprize_self" when the winner
// is the signed-in user, else "db_winprize_other").
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

class ZUVWinPrizeView : public UIView {
public:
    static constexpr uint32_t kBoxColour = 0xF5F2EB;
    static constexpr uint32_t kNickColour = 0x474646;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kNumberColour = 0xE6453C;
    static constexpr double kAvatarSide = 50;
    static constexpr double kStampWidth = 72;
    static constexpr double kStampHeight = 73.5;
    static constexpr double kMargin = 10;
    static constexpr const char* kCaption = "本期参与：";
    static constexpr const char* kLuckyCaption = "幸运号码：";

    static std::shared_ptr<ZUVWinPrizeView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVWinPrizeView>([&](ZUVWinPrizeView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    static double heightForWinnerView() { return 90; }

    // Null shows an empty block: no avatar, nickname or time, zero counts.
    void setPrizeWinner(const std::shared_ptr<ZUVPrizeWinner>& winner);
    const std::shared_ptr<ZUVPrizeWinner>& prizeWinner() const { return prizeWinner_; }

    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& joinCountLabel() const { return joinCountLabel_; }
    const std::shared_ptr<UILabel>& luckNumLabel() const { return luckNumLabel_; }
    const std::shared_ptr<UILabel>& openTimeLabel() const { return openTimeLabel_; }
    const std::shared_ptr<UIImageView>& winnerImageView() const { return winnerImageView_; }

private:
    void setupWinnerView();

    std::shared_ptr<ZUVPrizeWinner> prizeWinner_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> captionLabel_;
    std::shared_ptr<UILabel> joinCountLabel_;
    std::shared_ptr<UILabel> luckNumLabel_;
    std::shared_ptr<UILabel> openTimeLabel_;
    std::shared_ptr<UIImageView> winnerImageView_;
};
