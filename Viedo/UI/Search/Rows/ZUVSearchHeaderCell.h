#pragma once
// The title row over a section of search results ("直播", "用户", "视频")
// with its "查看全部" button on the right. The search page sets the title,
// whether the button shows and what it does, each time it hands the row out.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UILabel.h"

class ZUVSearchHeaderCell : public ZUVBaseCell {
public:
    static constexpr const char* kIdentifier = "_cellId_ZUVSearchHeaderCell";
    static constexpr double kRowHeight = 30;
    static constexpr const char* kShowAllTitle = "查看全部";
    // Sections with fewer records than this show no "查看全部".
    static constexpr std::size_t kLeastRecordsForShowAll = 4;

    static double heightForCell() { return kRowHeight; }
    static std::shared_ptr<ZUVSearchHeaderCell> cellWithTableView(const std::shared_ptr<UITableView>& tableView);
    // Whether a section of `records` search records offers its full list
    // (never the videos' section).
    static bool showsAllButton(std::size_t records, bool videoSection) {
        return !videoSection && records >= kLeastRecordsForShowAll;
    }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<UIButton> buttonShowAll;
};
