#pragma once
// The row of the three notification lists: who acted (avatar and nickname,
// or the service's logo and name for official notices), a one-line title,
// the relative time, the body cut to four lines with a "展开" / "收起"
// toggle, and the video's cover at the right when the notice has one.
//
// The class operations measure a notice once and keep the measures in its
// display cache, so a list answers row heights without building rows and
// without laying text out again while it scrolls. The measures come from
// the same text engine and attributes (14-point system font, line spacing
// 4) that the row draws with. Oversized texts are cut before measuring, so
// a huge reply cannot stall the main thread.
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Notify/ZUVNotifyModel.h"

class ZUVNotifyCell : public ZUVBaseCell {
public:
    static constexpr const char* kExpandTitle = "展开";
    static constexpr const char* kCollapseTitle = "收起";
    static constexpr const char* kOfficialNick = "Quavel";
    static constexpr const char* kOfficialAvatar = "list_logo";
    static constexpr const char* kAvatarPlaceholder = "placeholder_person";
    static constexpr double kMinimumHeight = 80;
    static constexpr double kLineSpacing = 4;
    static constexpr double kFontSize = 14;
    // The most UTF-16 units of content shown and measured (far beyond what
    // a notice holds), and of a nickname or title.
    static constexpr std::size_t kContentLimit = 2000;
    static constexpr std::size_t kLineLimit = 100;

    using PersonBlock = std::function<void(const std::shared_ptr<ZUVNotifyModel>& notice)>;
    using ShowAllBlock = std::function<void(const std::shared_ptr<ZUVNotifyCell>& cell)>;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    // Fills the notice's display cache; the content is measured only once.
    static void configItem(const std::shared_ptr<ZUVNotifyModel>& notice);
    // The row height (also kept as heightOfCell); measures the notice first
    // when it has not been measured yet.
    static double heightForCellWithItem(const std::shared_ptr<ZUVNotifyModel>& notice, bool openMsgContent);
    // Whether the notice has a cover ("<null>" and blanks count as none).
    static bool hasCover(const ZUVNotifyModel& notice);

    void setNotifyModel(const std::shared_ptr<ZUVNotifyModel>& notice);
    const std::shared_ptr<ZUVNotifyModel>& notifyModel() const { return notifyModel_; }
    void setBlockPersonDidClick(PersonBlock block) { blockPersonDidClick_ = std::move(block); }
    void setBlockShowBtnClicked(ShowAllBlock block) { blockShowBtnClicked_ = std::move(block); }

    // The avatar's tap and the toggle's action.
    void clickNotifyPerson();
    void showMsgAll();

    const std::shared_ptr<UIImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<UIImageView>& msgImageView() const { return msgImageView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UIButton>& showAllButton() const { return showAllButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();
    double nickWidthShown() const;

    std::shared_ptr<ZUVNotifyModel> notifyModel_;
    PersonBlock blockPersonDidClick_;
    ShowAllBlock blockShowBtnClicked_;

    std::shared_ptr<UIImageView> userIcon_;
    std::shared_ptr<UIImageView> msgImageView_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    std::shared_ptr<UILabel> contentLabel_;
    std::shared_ptr<UIButton> showAllButton_;
    UIViewPtr separator_;
};
