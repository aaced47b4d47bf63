#pragma once
// One place of a top-three rank row: a round avatar with its medal, the
// nickname and the count ("参与%ld份" in the rich list, "被打赏了%ld份" in the
// contribution list) with the number in blue. Hidden until it holds a
// person.
#include <cstdint>
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVSnatchRankType.h"

class ZUVDuobaoRankItemView : public UIView {
public:
    static constexpr double kAvatarSide = 50;
    static constexpr double kAvatarTop = 5;
    static constexpr double kMedalSide = 20;
    static constexpr uint32_t kNumberColour = 0x386AA8;
    static constexpr uint32_t kQuietColour = 0x999999;

    static std::shared_ptr<ZUVDuobaoRankItemView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVDuobaoRankItemView>(
            [&](ZUVDuobaoRankItemView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    void setType(int64_t type) { type_ = type; }
    int64_t type() const { return type_; }
    void setSnatchTresureUser(const std::shared_ptr<ZUVPrizeWinner>& user);
    const std::shared_ptr<ZUVPrizeWinner>& snatchTresureUser() const { return snatchTresureUser_; }
    void setGrade(int64_t grade);
    int64_t grade() const { return grade_; }

    // "first", "second", "third" for 1, 2, 3; empty for other values.
    static std::string medalImageWithGrade(int64_t grade);
    // The count text of `type` for `copies`, and where its number starts.
    static std::string countText(int64_t type, int64_t copies);
    static int64_t countNumberStart(int64_t type);

    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& joinCountLabel() const { return joinCountLabel_; }
    const std::shared_ptr<UIImageView>& gradeImageView() const { return gradeImageView_; }

private:
    int64_t type_ = ZUVSnatchRankTypeRich;
    std::shared_ptr<ZUVPrizeWinner> snatchTresureUser_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> joinCountLabel_;
    std::shared_ptr<UIImageView> gradeImageView_;
    int64_t grade_ = 0;
};
