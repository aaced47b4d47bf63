#pragma once
// The half-width video card of the recommend page's sections: a square
// cover with a shade along its foot, the uploader's avatar over the cover's
// lower edge, the uploader's name, the play count and two lines of
// description. The same card shows a promoted item of today's picks, with
// a promotion badge in place of the play count. Taps on the avatar or the
// name report the card's video; the rest of the card is the collection's
// own selection.
#include <functional>
#include <memory>
#include <string>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVBaseCollectionCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVViedoInfo;

class ZUVRecommendListCell : public ZUVBaseCollectionCell {
public:
    using PersonClickBlock = std::function<void(const std::shared_ptr<ZUVViedoInfo>& item)>;

    // The row under the cover, from the cover's foot to the avatar's.
    static constexpr double kNameRowHeight = 20;

    static std::shared_ptr<ZUVRecommendListCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The card's width and height: two cards and three 6-point gaps across
    // the screen; the square cover and 67 points under it.
    static double widthForCell();
    static double heightForCell();

    // Shows a video; anything but a video record leaves the card as it was.
    void setItem(const NSObjectPtr& item);
    // Shows a promoted item; anything but an ad record leaves the card as
    // it was. The video stays in `item`.
    void setAdInfo(const NSObjectPtr& adInfo);
    // The promoted-item layout (badge, no play count) or the video layout.
    void setIsShowAdInfo(bool isShowAdInfo);
    bool isShowAdInfo() const { return isShowAdInfo_; }
    // Emoji escapes decoded, trimmed, two lines at most.
    void setDescText(const std::string& text);

    // Calls blockPersonDidClick with the card's video.
    void clickViedoPerson();

    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }
    const std::shared_ptr<ZUVAdInfo>& adInfo() const { return adInfo_; }

    // Read by the next setItem: describe the video by its title when it has one.
    bool showDescOP = false;
    PersonClickBlock blockPersonDidClick;

    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UIImageView> imageViewIcon;
    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<UIImageView> imageViewPlay;
    std::shared_ptr<UILabel> labelNumberPlay;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UIImageView> imageViewTuiguang;
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const std::shared_ptr<UIImageView>& imageViewPivraBi() const { return imageViewPivraBi_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVViedoInfo> item_;
    std::shared_ptr<ZUVAdInfo> adInfo_;
    bool isShowAdInfo_ = false;
    UIViewPtr card_;
    std::shared_ptr<UIImageView> imageViewVip_;
    std::shared_ptr<UIImageView> imageViewPivraBi_;

    void buildViews();
    void buildNameRow();
    // The name ends 10 points before the badge or the play-count icon.
    void placeTitle();
    void personTapped(const NSObjectPtr& sender);
};
