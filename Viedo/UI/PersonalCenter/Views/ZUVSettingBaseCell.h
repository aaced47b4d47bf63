#pragma once
// The general settings row: a title at the left, a value at the right
// before a right arrow, or in place of the value an editable text field
// whose every change goes to a block. Used by the settings page and the
// delivery-address form; without the arrow the value moves to 10 points
// from the right edge.
#include <functional>
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIColor.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UITextField.h"

class ZUVSettingBaseCell : public ZUVBaseCell {
public:
    using TextFieldChanged = std::function<void(const std::shared_ptr<UITextField>& textField)>;

    static double heightForCell() { return 48; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<UIImageView>& accessoryImageView() const { return accessoryImageView_; }
    const std::shared_ptr<UILabel>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<UITextField>& rightTextFiled() const { return rightTextFiled_; }
    const std::shared_ptr<UILabel>& leftLabel() const { return leftLabel_; }
    const UIViewPtr& topLine() const { return topLine_; }
    const UIViewPtr& bottomLine() const { return bottomLine_; }

    bool accessoryImageShow() const { return accessoryImageShow_; }
    // Hiding the arrow pins the value and the text field 10 points inside
    // the right edge; showing it puts them back 5 points left of the arrow.
    void setAccessoryImageShow(bool show);
    const UIColorPtr& rightColor() const { return rightColor_; }
    void setRightColor(const UIColorPtr& color);
    bool isShowTopLine() const { return isShowTopLine_; }
    void setIsShowTopLine(bool show);

    // Called with the text field on every edit; nothing when unset.
    TextFieldChanged textFiledChanged;
    void textFiledChangedAction(const NSObjectPtr& sender);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIImageView> accessoryImageView_;
    std::shared_ptr<UILabel> rightLabel_;
    std::shared_ptr<UITextField> rightTextFiled_;
    std::shared_ptr<UILabel> leftLabel_;
    UIViewPtr topLine_;
    UIViewPtr bottomLine_;
    bool accessoryImageShow_ = true;
    bool isShowTopLine_ = false;
    UIColorPtr rightColor_;

    void pinRightViews();
};
