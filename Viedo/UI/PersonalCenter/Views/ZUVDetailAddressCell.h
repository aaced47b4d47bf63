#pragma once
// The street row of the delivery-address form: a text view filling the
// row, 5 points inside at the top and bottom and 10 at the sides, with a
// grey placeholder while it is empty.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "Common/Views/ZUVTextView.h"

class ZUVDetailAddressCell : public ZUVBaseCell {
public:
    static constexpr const char* kPlaceholder = "请输入详细地址";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<ZUVTextView>& textView() const { return textView_; }

private:
    std::shared_ptr<ZUVTextView> textView_;
};
