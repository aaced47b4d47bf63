#pragma once
// A row of a table: a content view that subclasses fill, the standard
// labels and image of the four styles, an accessory, the looks of being
// highlighted and selected, the separator under it and, for swipe-to-delete,
// a delete button behind the content. Cells are kept for reuse by their
// reuse identifier; prepareForReuse runs before a cell is handed out again.
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

enum UITableViewCellStyle : int64_t {
    UITableViewCellStyleDefault = 0,
    UITableViewCellStyleValue1 = 1,
    UITableViewCellStyleValue2 = 2,
    UITableViewCellStyleSubtitle = 3,
};

enum UITableViewCellSelectionStyle : int64_t {
    UITableViewCellSelectionStyleNone = 0,
    UITableViewCellSelectionStyleBlue = 1,
    UITableViewCellSelectionStyleGray = 2,
    UITableViewCellSelectionStyleDefault = 3,
};

enum UITableViewCellAccessoryType : int64_t {
    UITableViewCellAccessoryNone = 0,
    UITableViewCellAccessoryDisclosureIndicator = 1,
    UITableViewCellAccessoryDetailDisclosureButton = 2,
    UITableViewCellAccessoryCheckmark = 3,
    UITableViewCellAccessoryDetailButton = 4,
};

enum UITableViewCellEditingStyle : int64_t {
    UITableViewCellEditingStyleNone = 0,
    UITableViewCellEditingStyleDelete = 1,
    UITableViewCellEditingStyleInsert = 2,
};

enum UITableViewCellSeparatorStyle : int64_t {
    UITableViewCellSeparatorStyleNone = 0,
    UITableViewCellSeparatorStyleSingleLine = 1,
    UITableViewCellSeparatorStyleSingleLineEtched = 2,
};

class UITableViewCell : public UIView {
public:
    // The width of the delete button a swipe uncovers.
    static constexpr double kDeleteButtonWidth = 74;

    static std::shared_ptr<UITableViewCell> create(UITableViewCellStyle style = UITableViewCellStyleDefault,
                                                   const std::string& reuseIdentifier = {});
    bool init() override { return initWithStyle(UITableViewCellStyleDefault, {}); }
    bool initWithFrame(CGRect frame) override;
    virtual bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    UITableViewCellStyle style() const { return style_; }

    const UIViewPtr& contentView() const { return contentView_; }
    // Made on first use; a default-style cell has no detail label.
    std::shared_ptr<UILabel> textLabel();
    std::shared_ptr<UILabel> detailTextLabel();
    std::shared_ptr<UIImageView> imageView();

    UIViewPtr backgroundView() const { return backgroundView_; }
    void setBackgroundView(const UIViewPtr& view);
    // Shown under the content while highlighted or selected (a light grey
    // view unless set; nothing with the selection style none).
    UIViewPtr selectedBackgroundView();
    void setSelectedBackgroundView(const UIViewPtr& view);

    UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(UITableViewCellAccessoryType type);
    UIViewPtr accessoryView() const { return accessoryView_; }
    void setAccessoryView(const UIViewPtr& view);

    UITableViewCellSelectionStyle selectionStyle = UITableViewCellSelectionStyleDefault;
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelectedAnimated(selected, false); }
    virtual void setSelectedAnimated(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlightedAnimated(highlighted, false); }
    virtual void setHighlightedAnimated(bool highlighted, bool animated);

    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset);

    bool isEditing() const { return editing_; }
    virtual void setEditingAnimated(bool editing, bool animated);
    bool showingDeleteConfirmation() const { return deleteButton_ && swipeOffset_ < 0; }
    // The button a swipe uncovers (while uncovered).
    std::shared_ptr<UIButton> deleteConfirmationButton() const { return deleteButton_; }

    // Back to a blank state before the cell is handed out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;

protected:
    // The width the accessory takes at the right edge.
    double accessoryWidth() const;

private:
    friend class UITableView;

    std::string reuseIdentifier_;
    UITableViewCellStyle style_ = UITableViewCellStyleDefault;
    UIViewPtr contentView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UILabel> detailTextLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UIViewPtr backgroundView_;
    UIViewPtr selectedBackgroundView_;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
    UIViewPtr accessoryView_;           // set by the owner
    UIViewPtr standardAccessoryView_;   // drawn for the accessory type
    UIViewPtr separatorView_;
    UIEdgeInsets separatorInset_;
    bool separatorShown_ = false;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    double swipeOffset_ = 0;
    std::shared_ptr<UIButton> deleteButton_;

    // The table's separator look for this row.
    void setSeparator(bool shown, const UIColorPtr& color);
    double separatorHeight() const;
    // How far a swipe has pushed the content left (0 or negative); the
    // delete button shows from under it with this title.
    void setSwipeOffset(double offset, const std::string& deleteTitle);
    void updateSelectionLook();
    void layoutStandardSubviews(CGRect content);
    UIViewPtr currentAccessoryView() const;
};

using UITableViewCellPtr = std::shared_ptr<UITableViewCell>;
