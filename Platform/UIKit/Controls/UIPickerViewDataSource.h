#pragma once
// Where a picker gets its wheels and their rows.
#include <cstdint>
#include <memory>

class UIPickerView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual int64_t numberOfComponentsInPickerView(const std::shared_ptr<UIPickerView>& pickerView) = 0;
    virtual int64_t numberOfRowsInComponent(const std::shared_ptr<UIPickerView>& pickerView, int64_t component) = 0;
};
