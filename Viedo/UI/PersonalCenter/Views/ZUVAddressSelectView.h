#pragma once
// The three-wheel region picker of the delivery address: province, city
// and area from ZUVAddressManager's lists. It slides up from the bottom of
// the key window over a dimming shade and, on "完成", hands over the chosen
// region twice: run together for showing ("浙江省杭州市西湖区") and joined by
// "," for storing ("浙江省,杭州市,西湖区"). The four municipalities leave
// their province out ("北京市东城区", "北京市,东城区").
//
// Every index is checked against the lists as they are: an empty list, a
// city without areas or a tap before the lists arrived give empty texts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIPickerView.h"
#include "UIPickerViewDataSource.h"
#include "UIPickerViewDelegate.h"
#include "UIView.h"

class ZUVAddressSelectView : public UIView, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    using CommitBlock = std::function<void(const std::string& display, const std::string& stored)>;
    using CancelBlock = std::function<void()>;

    static constexpr double kBarHeight = 44;
    static constexpr double kRowHeight = 55;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kShadeAlpha = 0.4;

    static std::shared_ptr<ZUVAddressSelectView> create(CGRect frame) {
        return createObject<ZUVAddressSelectView>([&](ZUVAddressSelectView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    // Keeps both blocks and brings the picker up over the key window.
    void showWithCommitBlock(CommitBlock commit, CancelBlock cancel);
    void buttonCommit(const NSObjectPtr& sender = nullptr);
    void buttonCancel(const NSObjectPtr& sender = nullptr);

    // Whether the province is one of the four municipalities, named
    // exactly so.
    static bool isMunicipality(const std::string& provinceName);

    const std::string& selectAddress() const { return selectAddress_; }
    const std::string& sepAddress() const { return sepAddress_; }
    int64_t selectProvinIndex() const { return selectProvinIndex_; }
    int64_t selectCityIndex() const { return selectCityIndex_; }
    int64_t selectAreaIndex() const { return selectAreaIndex_; }
    const std::shared_ptr<UIPickerView>& pickView() const { return pickView_; }
    const std::shared_ptr<UIButton>& commitButton() const { return commitButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const UIViewPtr& shadeView() const { return shadeView_; }

    int64_t numberOfComponentsInPickerView(const std::shared_ptr<UIPickerView>& pickerView) override;
    int64_t numberOfRowsInComponent(const std::shared_ptr<UIPickerView>& pickerView, int64_t component) override;
    std::optional<double> rowHeightForComponent(const std::shared_ptr<UIPickerView>& pickerView,
                                                int64_t component) override;
    UIViewPtr viewForRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row, int64_t component,
                         const UIViewPtr& view) override;
    void didSelectRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row, int64_t component) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    CommitBlock commitBlock_;
    CancelBlock cancelBlock_;
    UIViewPtr shadeView_;
    std::string selectAddress_;
    std::string sepAddress_;
    int64_t selectProvinIndex_ = 0;
    int64_t selectCityIndex_ = 0;
    int64_t selectAreaIndex_ = 0;
    std::shared_ptr<UIPickerView> pickView_;
    std::shared_ptr<UIButton> commitButton_;
    std::shared_ptr<UIButton> cancelButton_;
    bool closing_ = false;

    // The name shown on a row; empty past the end of its list.
    std::string rowTitle(int64_t row, int64_t component) const;
    void composeTexts();
    void dismiss();
    std::shared_ptr<UIButton> makeBarButton(const char* title, const char* action);
};
