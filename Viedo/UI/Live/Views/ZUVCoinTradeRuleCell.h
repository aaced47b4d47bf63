#pragma once
// The fixed rules of the gold-coin exchange, grey, 15 points in from each
// side, as many lines as the width needs.
#include <memory>
#include <optional>
#include <string>

#include "NSAttributedString.h"
#include "UICollectionViewCell.h"
#include "UILabel.h"

class ZUVCoinTradeRuleCell : public UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVCoinTradeRuleCell_identifier";
    static constexpr const char* kRuleText =
        "1.Pivra币和金币的兑换关系，10Pivra币=50金币\n"
        "2.兑换的金币只能在直播专区消费\n"
        "3.Pivra币和金币只能单向兑换，金币不能兑换为Pivra币\n";
    static constexpr double kSide = 15;

    static std::shared_ptr<ZUVCoinTradeRuleCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVCoinTradeRuleCell>([&](ZUVCoinTradeRuleCell& cell) { return cell.initWithFrame(frame); });
    }
    // The rules' height at the screen's width less 30 (at most 1000).
    static double heightForItemCell();
    // The rules as shown: 14-point font, line spacing 4, tail truncation.
    static NSAttributedStringPtr ruleText();

    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Keeps the text; unless it is none, shows the fixed rules.
    void setTradeRule(const std::optional<std::string>& rule);
    const std::optional<std::string>& tradeRule() const { return tradeRule_; }
    const std::shared_ptr<UILabel>& tradeRuleLabel() const { return tradeRuleLabel_; }

private:
    std::optional<std::string> tradeRule_;
    std::shared_ptr<UILabel> tradeRuleLabel_;
};
