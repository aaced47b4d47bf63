#pragma once
// The one-line tip under the recharge button: "充值问题请联系客服: " and the
// service telephone number as a link. A tap on the number asks "确认拨打电话"
// and, confirmed, opens "tel://<number>". The number is the setting
// `servicePhoneNumber`; without one the tip names no number and has no link.
#include <memory>
#include <string>

#include "LinkLabel.h"
#include "UIView.h"

class ZUVPayChargeTipView : public UIView, public LinkLabelDelegate {
public:
    static constexpr const char* kPhoneSetting = "servicePhoneNumber";
    static constexpr const char* kTipText = "充值问题请联系客服: ";
    static constexpr const char* kAlertTitle = "温馨提示";

    static std::shared_ptr<ZUVPayChargeTipView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVPayChargeTipView>([&](ZUVPayChargeTipView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // The number of the settings, "" when none is set.
    static std::string servicePhoneNumber();

    void didSelectLink(const std::shared_ptr<LinkLabel>& label, const TextLink& link) override;
    // The confirmation's button: index 1 dials, anything else does nothing.
    static void confirmCall(const std::string& number, int64_t index);

    const std::shared_ptr<LinkLabel>& label() const { return label_; }

private:
    std::shared_ptr<LinkLabel> label_;
};
