#pragma once
// "计算公式": how an issue's lucky number comes about. The formula picture,
// value A (the latest result of the public "老时时彩" draw), the draw the
// issue waits for with a link "开奖查询>" to a page of published results,
// and the lucky number once drawn ("幸运号码：等待揭晓" before). The server
// works the number out; the page only shows it.
//
// The results page's address is the setting "lotteryResultsUrl": https, or
// http to loopback only (the development page). Without a usable address
// the link is hidden and the reason logged once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "NSURL.h"
#include "UIButton.h"
#include "UILabel.h"

class ZUVCountFormulaController : public ZUVBaseViewController {
public:
    static constexpr const char* kTitle = "计算公式";
    static constexpr const char* kFormulaImage = "forluma";
    static constexpr const char* kValueATitle = "数值A";
    static constexpr const char* kValueAText = "最近一期中国福利彩票“老时时彩”的开奖结果";
    static constexpr const char* kResultTitle = "计算结果";
    static constexpr const char* kCheckTitle = "开奖查询>";
    static constexpr const char* kLuckyPrefix = "幸运号码：";
    static constexpr const char* kNotDrawnText = "等待揭晓";
    static constexpr const char* kResultsUrlSetting = "lotteryResultsUrl";
    static constexpr uint32_t kTitleColour = 0x333333;
    static constexpr uint32_t kTextColour = 0x666666;
    static constexpr uint32_t kRedColour = 0xE6453C;
    static constexpr uint32_t kLinkColour = 0x386AA8;

    static std::shared_ptr<ZUVCountFormulaController> create() { return createObject<ZUVCountFormulaController>(); }

    void viewDidLoad() override;

    const std::string& openNumSSC() const { return openNumSSC_; }
    void setOpenNumSSC(const std::string& draw) { openNumSSC_ = draw; }
    int64_t luckyNum() const { return luckyNum_; }
    void setLuckyNum(int64_t number) { luckyNum_ = number; }

    void setupSubViews();
    // Pushes the results page.
    void openCheck();

    // "=等待开奖（第<draw>）" and "幸运号码：<number>" (or "等待揭晓" for 0).
    static std::string waitingTextForDraw(const std::string& draw);
    static std::string luckyTextForNumber(int64_t number);
    // The results page's address from the settings: none when absent, not
    // a URL, or neither https nor http to loopback.
    static std::optional<NSURL> resultsUrl();

    const std::shared_ptr<UILabel>& waitingLabel() const { return waitingLabel_; }
    const std::shared_ptr<UILabel>& luckyLabel() const { return luckyLabel_; }
    const std::shared_ptr<UIButton>& checkButton() const { return checkButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::string openNumSSC_;
    int64_t luckyNum_ = 0;
    std::shared_ptr<UILabel> waitingLabel_;
    std::shared_ptr<UILabel> luckyLabel_;
    std::shared_ptr<UIButton> checkButton_;
};
