#pragma once
// A plain screen that plays the home page's picks in the shared player,
// reached from the home tab until the play screen exists: the player at
// the top, one button a video below; each video's end panel shows its
// ad. It installs the player the way every host does (ZUVPlayerView.h).
#include <cstddef>
#include <memory>
#include <vector>

#include "UIButton.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/ZUVPlayerHost.h"

class ZUVPlayerStandInController : public ZUVBaseViewController, public ZUVPlayerHost {
public:
    static constexpr const char* kTitle = "视频试播";
    static constexpr std::size_t kMaximumVideos = 6;

    static std::shared_ptr<ZUVPlayerStandInController> create() {
        return createObject<ZUVPlayerStandInController>();
    }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override;

    // Puts the shared player into the play area with the video at `index`.
    void playVideoAtIndex(std::size_t index);
    void clickVideoButton(const NSObjectPtr& sender);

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

    UIViewPtr playArea_;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videos_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
