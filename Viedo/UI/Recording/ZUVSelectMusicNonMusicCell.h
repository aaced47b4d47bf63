#pragma once
// The music picker's "无背景音乐" row: a red title and a tick when it is the
// choice, a white title otherwise. The song row builds on it.
#include <memory>
#include <string>

#include "NSIndexPath.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UITableViewCell.h"
#include "UI/Recording/ZUVMusicEntity.h"

class ZUVSelectMusicNonMusicCell : public UITableViewCell {
public:
    static constexpr double kIconSide = 20;
    static constexpr double kIconLeft = 15;
    static constexpr double kTitleLeft = 50;
    static constexpr double kTitleRightSpace = 55;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const ZUVMusicEntityPtr& music() const { return music_; }
    virtual void setMusic(const ZUVMusicEntityPtr& music);
    NSIndexPath indexPath;

    std::shared_ptr<UILabel> musicTitle() const { return musicTitle_.lock(); }
    std::shared_ptr<UIImageView> iconView() const { return iconView_.lock(); }
    std::shared_ptr<UIView> line() const { return line_.lock(); }

protected:
    virtual void buildUI();

private:
    ZUVMusicEntityPtr music_;
    std::weak_ptr<UILabel> musicTitle_;
    std::weak_ptr<UIImageView> iconView_;
    std::weak_ptr<UIView> line_;
};
