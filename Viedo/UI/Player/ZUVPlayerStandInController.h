#pragma once
// A plain screen that plays the home page's picks in the shared player,
// reached from the home tab until the play screen exists: the play mask
// at the top (its play button puts the player over the cover; a priced
// video shows its pay view and is bought there), the video's related row
// under it (a tap shows that video), and one button a video below; each
// video's end panel shows its ad. It
// installs the player the way every host does (ZUVPlayerView.h) and
// answers the mask's purchase as the play screen does.
#include <cstddef>
#include <memory>
#include <vector>

#include "UIButton.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerHost.h"

class ZUVResult;

class ZUVPlayerStandInController : public ZUVBaseViewController,
                                   public ZUVPlayerHost,
                                   public ZUVPlayViedoMaskViewDelegate {
public:
    static constexpr const char* kTitle = "视频试播";
    static constexpr std::size_t kMaximumVideos = 6;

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

    // The user confirmed a purchase: "BuyVideo", answered to the mask.
    void payingViewEventBeginLoad() override;

    const std::shared_ptr<ZUVViedoInfo>& shownVideo() const { return shown_; }
    const std::shared_ptr<ZUVPlayViedoMaskView>& maskView() const { return mask_; }
    const std::shared_ptr<ZUVPlayRelatedRecommendCell>& relatedRow() const { return relatedRow_; }

    const std::vector<std::shared_ptr<ZUVViedoInfo>>& videos() const { return videos_; }
    const UIViewPtr& playArea() const { return playArea_; }
    const std::vector<std::shared_ptr<UIButton>>& videoButtons() const { return buttons_; }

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
    // The video's details for its related row, the mask loading meanwhile.
    void loadVideoInformation(const std::shared_ptr<ZUVViedoInfo>& video);
    void answerPurchase(const std::shared_ptr<ZUVViedoInfo>& video, bool exchanged,
                        const std::shared_ptr<ZUVResult>& result);
    // After a happy ending: the changed record back into the mask, then play.
    void showPlayableVideo(const std::shared_ptr<ZUVViedoInfo>& video);

    UIViewPtr playArea_;
    std::shared_ptr<ZUVPlayViedoMaskView> mask_;
    std::shared_ptr<ZUVPlayRelatedRecommendCell> relatedRow_;
    std::shared_ptr<ZUVViedoInfo> shown_;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
