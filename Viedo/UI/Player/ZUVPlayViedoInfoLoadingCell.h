#pragma once
// The play screen's only row until the video's record arrives: a white
// blank with a hairline along the bottom, under the mask's loading spinner.
#include <string>

#include "Common/Base/ZUVBaseCell.h"

class ZUVPlayViedoInfoLoadingCell : public ZUVBaseCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const UIViewPtr& lineView() const { return lineView_; }

private:
    UIViewPtr lineView_;
};
