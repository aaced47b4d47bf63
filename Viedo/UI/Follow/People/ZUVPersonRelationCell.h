#pragma once
// The row of the fans and follow lists: the round avatar with the VIP
// badge at the left, the nickname and one line of description beside it,
// and the follow button at the right. Subclasses say what the button shows
// for the record's relation and whom a tap on it is reported to.
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVPersonInfo;

class ZUVPersonRelationCell : public ZUVBaseCell {
public:
    static constexpr double kRowHeight = 65;
    static constexpr const char* kFollowTitle = "关注";
    static constexpr uint32_t kFollowColour = 0xE6453C;
    // A description longer than this many bytes is cut (at a character)
    // before it is laid out: the row shows one line of it anyway.
    static constexpr std::size_t kMostDescriptionBytes = 512;

    static double heightForCell() { return kRowHeight; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows a person record; null empties the row.
    void setOtherInfo(std::shared_ptr<ZUVPersonInfo> info);
    const std::shared_ptr<ZUVPersonInfo>& otherInfo() const { return otherInfo_; }

    const std::shared_ptr<UIImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const std::shared_ptr<UILabel>& nickName() const { return nickName_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }
    const std::shared_ptr<UIButton>& relationButton() const { return relationButton_; }

    // The button's action: reports the record to the list.
    void clickRelationButton();

    // The first line of `text`, cut to kMostDescriptionBytes.
    static std::string descriptionLine(const std::string& text);

protected:
    // The button for the record's relation (0 none, 1 followed, 2 a fan,
    // 3 both).
    virtual void showRelation(int32_t relation) = 0;
    // Tells the list of a tap on the button.
    virtual void reportButtonTap(const std::shared_ptr<ZUVPersonInfo>& info) = 0;

    // The two looks of the button: not selected ("关注" in red with the
    // plus), or selected with `selectedTitle`.
    void showFollowLook();
    void showFollowedLook(const std::string& selectedTitle);

    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();

    std::shared_ptr<ZUVPersonInfo> otherInfo_;
    std::shared_ptr<UIImageView> userIcon_;
    std::shared_ptr<UIImageView> imageViewVip_;
    std::shared_ptr<UILabel> nickName_;
    std::shared_ptr<UILabel> descLabel_;
    std::shared_ptr<UIButton> relationButton_;
};
