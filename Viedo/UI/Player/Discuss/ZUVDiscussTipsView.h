#pragma once
// The quick-comment picker: a wheel of ready-made phrases the play screen
// shows in place of the keyboard. Every phrase the wheel settles on, and
// the first one whenever the list is given, goes to the delegate, which
// puts it into the comment input.
#include <memory>
#include <string>
#include <vector>

#include "UI/Player/Discuss/ZUVDiscussTipsViewDelegate.h"
#include "UIPickerView.h"
#include "UIView.h"

class ZUVDiscussTipsView : public UIView, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    static constexpr double kRowDesignHeight = 55;
    static constexpr double kMinimumRowHeight = 40;
    static constexpr double kRowFontSize = 17;

    static std::shared_ptr<ZUVDiscussTipsView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The phrases used whenever the given list is empty.
    static const std::vector<std::string>& defaultItems();

    // Keeps `items` (the defaults when empty), reloads the wheel and hands
    // the first phrase to the delegate at once.
    void setArrayItems(std::vector<std::string> items);
    const std::vector<std::string>& arrayItems() const { return arrayItems_; }
    std::shared_ptr<ZUVDiscussTipsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVDiscussTipsViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<UIPickerView>& pickView() const { return pickView_; }

    int64_t numberOfComponentsInPickerView(const std::shared_ptr<UIPickerView>& pickerView) override;
    int64_t numberOfRowsInComponent(const std::shared_ptr<UIPickerView>& pickerView, int64_t component) override;
    std::optional<double> widthForComponent(const std::shared_ptr<UIPickerView>& pickerView, int64_t component) override;
    std::optional<double> rowHeightForComponent(const std::shared_ptr<UIPickerView>& pickerView,
                                                int64_t component) override;
    UIViewPtr viewForRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row, int64_t component,
                         const UIViewPtr& view) override;
    void didSelectRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row, int64_t component) override;

private:
    void handItem(int64_t row);

    std::shared_ptr<UIPickerView> pickView_;
    std::weak_ptr<ZUVDiscussTipsViewDelegate> delegate_;
    std::vector<std::string> arrayItems_;
};
