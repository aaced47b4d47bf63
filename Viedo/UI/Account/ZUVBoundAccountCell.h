#pragma once
// One row of the account-binding page: the kind's icon and title, and
// either a bind button ("绑定" while unbound, a disabled "已绑定" once
// bound) or, for a bound phone whose number is known, the number.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVBoundAccountCell;

class ZUVBoundAccountCellDelegate {
public:
    virtual ~ZUVBoundAccountCellDelegate() = default;
    virtual bool implementsBoundAccountCell() const { return false; }
    // The bind button was tapped.
    virtual void boundAccountCell(const std::shared_ptr<ZUVBoundAccountCell>& cell) { (void)cell; }
};

class ZUVBoundAccountCell : public ZUVBaseCell {
public:
    static constexpr const char* kBindTitle = "绑定";
    static constexpr const char* kBoundTitle = "已绑定";
    static constexpr double kHeight = 50;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    int64_t type() const { return type_; }
    // Sets the icon and the title of the account type.
    void setType(int64_t type);
    int64_t status() const { return status_; }
    // Non-zero: bound.
    void setStatus(int64_t status);
    void setHideBottomLine(bool hide);

    std::shared_ptr<ZUVBoundAccountCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ZUVBoundAccountCellDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& topLine() const { return topLine_; }
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<UIButton>& bindButton() const { return bindButton_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phoneLabel_; }

    void bindButtonTapped();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> topLine_;
    std::shared_ptr<UIView> bottomLine_;
    std::shared_ptr<UIButton> bindButton_;
    std::shared_ptr<UILabel> phoneLabel_;
    int64_t type_ = 0;
    int64_t status_ = 0;
    std::weak_ptr<ZUVBoundAccountCellDelegate> delegate_;
};
