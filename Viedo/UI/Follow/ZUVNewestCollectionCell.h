#pragma once
// One video in a suggested person's strip: a square cover with the play
// mark (a coin mark for a paid or bought video), the play count over its
// lower right corner, a "today" mark for a video published on the server's
// current day, and up to two lines of description under it.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVViedoInfo;

class ZUVNewestCollectionCell : public ZUVBaseCollectionCell {
public:
    static constexpr double kDescriptionGap = 10;

    static std::shared_ptr<ZUVNewestCollectionCell> create(CGRect frame = CGRectZero) {
        return createObject<ZUVNewestCollectionCell>(
            [&](ZUVNewestCollectionCell& cell) { return cell.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    // Shows a video; anything else (or null) is ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVViedoInfo>& info() const { return info_; }
    // Shows a description: emoji decoded, trimmed; one line high when it
    // fits on one, else two lines cut at the tail.
    void setDescText(const std::string& text);
    // The description label's height for a text already trimmed.
    static double descriptionHeight(const std::string& text);

    const std::shared_ptr<UIImageView>& imageViewVideo() const { return imageViewVideo_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    const std::shared_ptr<UIImageView>& imageViewTodayUpdate() const { return imageViewTodayUpdate_; }
    const std::shared_ptr<UIImageView>& imageViewPlay() const { return imageViewPlay_; }
    const std::shared_ptr<UIImageView>& imageViewPlayNumber() const { return imageViewPlayNumber_; }
    const std::shared_ptr<UILabel>& labelNumberPlay() const { return labelNumberPlay_; }

private:
    void buildViews();

    std::shared_ptr<ZUVViedoInfo> info_;
    std::shared_ptr<UIImageView> imageViewVideo_;
    std::shared_ptr<UILabel> labelDesc_;
    std::shared_ptr<UIImageView> imageViewTodayUpdate_;
    std::shared_ptr<UIImageView> imageViewPlay_;
    std::shared_ptr<UIImageView> imageViewMask_;
    std::shared_ptr<UIImageView> imageViewPlayNumber_;
    std::shared_ptr<UILabel> labelNumberPlay_;
};
