#pragma once
// What a picker asks and tells its delegate. Every method is optional:
// without a width the wheels share the picker's width, without a height a
// row is UIPickerView::kDefaultRowHeight high, and a row without a view of
// its own shows its title in a centred label.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "UIView.h"

class UIPickerView;

class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;

    virtual std::optional<double> widthForComponent(const std::shared_ptr<UIPickerView>& pickerView, int64_t component) {
        (void)pickerView;
        (void)component;
        return std::nullopt;
    }
    virtual std::optional<double> rowHeightForComponent(const std::shared_ptr<UIPickerView>& pickerView,
                                                        int64_t component) {
        (void)pickerView;
        (void)component;
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row,
                                                   int64_t component) {
        (void)pickerView;
        (void)row;
        (void)component;
        return std::nullopt;
    }
    // The view of a row; `view` is one that showed another row of this
    // wheel and may be reused (null when there is none). Null: the title.
    virtual UIViewPtr viewForRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row, int64_t component,
                                 const UIViewPtr& view) {
        (void)pickerView;
        (void)row;
        (void)component;
        (void)view;
        return nullptr;
    }
    // A wheel the person turned or tapped came to rest on another row.
    virtual void didSelectRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row, int64_t component) {
        (void)pickerView;
        (void)row;
        (void)component;
    }
};
