#pragma once
// A row of the search history: a clock icon, the searched text (cut at the
// end before the delete button) and the 44-point delete button at the right
// edge. The search page fills the text, attaches the row's index path to
// the button and adds the button's action.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVSearchHistoryCell : public ZUVBaseCell {
public:
    static constexpr const char* kIdentifier = "_cellid_ZUVSearchHistoryCell";
    static constexpr double kRowHeight = 55;
    static constexpr double kDeleteWidth = 44;

    static double heightForCell() { return kRowHeight; }
    // A waiting row of the table, else a new one.
    static std::shared_ptr<ZUVSearchHistoryCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // The entry as one line: line breaks and other control characters become
    // spaces, and a very long entry is cut (the label ends it with "...").
    void setHistoryText(const std::string& text);

    std::shared_ptr<UIImageView> imageViewIcon;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UIButton> buttonDelete;
};
