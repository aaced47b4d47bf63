#pragma once
// A plain screen that plays the home page's picks in the shared player,
// reached from the home tab until the play screen exists: the play mask
// at the top (its play button puts the player over the cover; a priced
// video shows its pay view and is bought there); under it, scrolling, the
// video's information cell (follow and favour work), its related row (a
// tap shows that video), the comment title with the count and one button a
// video, and the same videos as feed rows (a cover tap shows that video;
// like, favour, follow and share work); the foot bar (like works) along the
// bottom. Each video's end panel shows its ad. It
// installs the player the way every host does (ZUVPlayerView.h) and
// answers the mask's purchase as the play screen does.
#include <cstddef>
#include <memory>
#include <vector>

#include "UIButton.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UIScrollView.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerHost.h"

class ZUVFollowViedoTable;
class ZUVResult;

class ZUVPlayerStandInController : public ZUVBaseViewController,
                                   public ZUVPlayerHost,
                                   public ZUVPlayViedoMaskViewDelegate {
public:
    static constexpr const char* kTitle = "视频试播";
    static constexpr std::size_t kMaximumVideos = 6;
    static constexpr double kFootHeight = 50;

    static std::shared_ptr<ZUVPlayerStandInController> create() {
        return createObject<ZUVPlayerStandInController>();
    }

    ~ZUVPlayerStandInController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override;

    // Shows the video at `index` (below).
    void playVideoAtIndex(std::size_t index);
    void clickVideoButton(const NSObjectPtr& sender);
    // Shows `video` in the mask (its play layer, or the pay view of a priced
    // video) and loads its related row; the mask's play button plays it.
    void showVideo(const std::shared_ptr<ZUVViedoInfo>& video);
    // The mask's play button: the shown video over the mask's cover.
    void clickHeaderPlayViedo();
    // The information cell's follow button and favour toggle, signed in
    // only; the foot bar's like button.
    void clickFollow();
    void clickFavor();
    void clickLike();

    // The user confirmed a purchase: "BuyVideo", answered to the mask.
    void payingViewEventBeginLoad() override;

    const std::shared_ptr<ZUVViedoInfo>& shownVideo() const { return shown_; }
    const std::shared_ptr<ZUVPlayViedoMaskView>& maskView() const { return mask_; }
    const std::shared_ptr<ZUVPlayRelatedRecommendCell>& relatedRow() const { return relatedRow_; }
    const std::shared_ptr<ZUVPlayViedoInfoCell>& infoCell() const { return infoCell_; }
    const std::shared_ptr<ZUVPlayDiscussTitleCell>& discussTitle() const { return discussTitle_; }
    const std::shared_ptr<ZUVPlayVideoFootView>& footView() const { return foot_; }

    const std::vector<std::shared_ptr<ZUVViedoInfo>>& videos() const { return videos_; }
    const UIViewPtr& playArea() const { return playArea_; }
    const std::vector<std::shared_ptr<UIButton>>& videoButtons() const { return buttons_; }
    // The videos as feed rows, under the buttons.
    const std::shared_ptr<ZUVFollowViedoTable>& feedRows() const { return feedRows_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void loadVideos();
    void showVideos(const Json& data);
    // Asks for the ad the end panel shows after `video`, as the play screen
    // does, and hands it to the player when that video is still on.
    void loadAdForVideo(const std::shared_ptr<ZUVViedoInfo>& video);
    // Puts the shared player over the mask with `video`.
    void playVideo(const std::shared_ptr<ZUVViedoInfo>& video);
    // The video's details for its information and related rows, the mask
    // loading meanwhile.
    void loadVideoInformation(const std::shared_ptr<ZUVViedoInfo>& video);
    void answerPurchase(const std::shared_ptr<ZUVViedoInfo>& video, bool exchanged,
                        const std::shared_ptr<ZUVResult>& result);
    // The information cell, the comment title and the foot bar from `video`
    // (the list's record, then its details), the rows stacked again.
    void fillInformation(const std::shared_ptr<ZUVViedoInfo>& video);
    void stackRows();
    // Opens the sign-in pop-up when nobody is signed in (true then).
    static bool askSignInUnlessSignedIn();
    ZUVPlayViedoInfoCell::BlockChangeStatus refillInformation();
    // After a happy ending: the changed record back into the mask, then play.
    void showPlayableVideo(const std::shared_ptr<ZUVViedoInfo>& video);

    UIViewPtr playArea_;
    std::shared_ptr<ZUVPlayViedoMaskView> mask_;
    std::shared_ptr<UIScrollView> rows_;
    std::shared_ptr<ZUVPlayViedoInfoCell> infoCell_;
    std::shared_ptr<ZUVPlayRelatedRecommendCell> relatedRow_;
    std::shared_ptr<ZUVPlayDiscussTitleCell> discussTitle_;
    std::shared_ptr<ZUVPlayVideoFootView> foot_;
    std::shared_ptr<ZUVViedoInfo> shown_;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::shared_ptr<ZUVFollowViedoTable> feedRows_;
};
