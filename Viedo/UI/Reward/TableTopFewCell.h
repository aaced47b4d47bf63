#pragma once
// One avatar of the reward strip's top-few page: a round 30-point picture
// centred in its slot.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"

class TableTopFewCell : public ZUVBaseCell {
public:
    static constexpr double kIconSide = 30;

    static std::shared_ptr<TableTopFewCell> create() {
        return createObject<TableTopFewCell>([](TableTopFewCell& cell) {
            return cell.initWithStyle(UITableViewCellStyleDefault, cellBaseIdentifier<TableTopFewCell>());
        });
    }
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }

private:
    std::shared_ptr<UIImageView> iconImageView_;
};
