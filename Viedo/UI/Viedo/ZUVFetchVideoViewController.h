#pragma once
// The recording flow's container, presented from the main tab bar's centre
// button in a navigation controller of its own: the camera tab (the
// capture screen, first) and the album tab (the album import), switched by
// a bar along the bottom edge that slides away while the take has
// segments. While the album copies a video the screen dims and a panel
// shows the copy's progress. When the publish form closes, the container
// closes the whole recording stack. Main thread.
#include <memory>
#include <string>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "UI/Recording/ZUVAlbumVideoViewControllerDelegate.h"
#include "UI/Recording/ZUVCaptureViewControllerDelegate.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"
#include "UIButton.h"
#include "UILabel.h"

class ZUVAlbumVideoViewController;
class ZUVCaptureViewController;
class ZUVHandlingProgressBar;

class ZUVFetchVideoViewController : public ZUVVideoBaseViewController,
                                    public ZUVCaptureViewControllerDelegate,
                                    public ZUVAlbumVideoViewControllerDelegate,
                                    public ZUVAlertDelegate {
public:
    static constexpr std::int64_t kCameraTag = 99901;
    static constexpr std::int64_t kAlbumTag = 99902;
    static constexpr double kBarHeight = 44;
    static constexpr double kPanelHeight = 116;
    static constexpr double kMaskAlpha = 0.7;
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kUnderlineDuration = 0.3;
    static constexpr const char* kAlbumTitle = "选择一个视频";
    static constexpr const char* kProgressText = "视频压缩中";
    static constexpr const char* kPhotoDeniedMessage = "请在“设置->隐私->照片”中允许Quavel访问你的照片";
    static constexpr const char* kPublishClosedNotification = "ZUVPublishViewControllerWillDeallocNotification";

    static std::shared_ptr<ZUVFetchVideoViewController> create() {
        return createObject<ZUVFetchVideoViewController>();
    }
    ~ZUVFetchVideoViewController() override;

    void viewDidLoad() override;
    void setupUI() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override;

    // --- Actions ---
    void selectBtn(const NSObjectPtr& sender);
    void switchVC(const std::shared_ptr<UIButton>& button);
    // YES slides the tab bar up to the bottom edge, NO below it.
    void animateBottomBar(bool show);
    void handleIos7(const NSObjectPtr& notification);

    // --- Children ---
    void didStartShoot(const std::shared_ptr<ZUVCaptureViewController>& controller, bool begin) override;
    void didStartImport(const std::shared_ptr<ZUVAlbumVideoViewController>& controller) override;
    void updateProgress(const std::shared_ptr<ZUVAlbumVideoViewController>& controller, double progress) override;
    void didFinishImport(const std::shared_ptr<ZUVAlbumVideoViewController>& controller) override;
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // --- What a person sees (tests read these) ---
    std::shared_ptr<ZUVCaptureViewController> captureViewController() const { return cameraVC_.lock(); }
    std::shared_ptr<ZUVAlbumVideoViewController> albumViewController() const { return albumVC_.lock(); }
    std::shared_ptr<UIView> bottomContainer() const { return bottomContainer_.lock(); }
    std::shared_ptr<UIButton> selectedBtn() const { return selectedBtn_.lock(); }
    std::shared_ptr<UIButton> cameraButton() const { return cameraBtn_.lock(); }
    std::shared_ptr<UIButton> albumButton() const { return albumBtn_.lock(); }
    std::shared_ptr<UIView> bottomLine() const { return bottomLine_.lock(); }
    std::shared_ptr<UIView> maskView() const { return maskView_.lock(); }
    std::shared_ptr<UIView> progressContainer() const { return progressContainer_.lock(); }
    std::shared_ptr<UILabel> progressLabel() const { return progressLabel_.lock(); }
    std::shared_ptr<ZUVHandlingProgressBar> progressBar() const { return progressBar_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIButton> buildButton(const std::string& action, const std::string& title);
    void showProgressPanel(bool show);

    std::weak_ptr<ZUVCaptureViewController> cameraVC_;
    std::weak_ptr<ZUVAlbumVideoViewController> albumVC_;
    std::weak_ptr<UIView> bottomContainer_;
    std::weak_ptr<UIButton> selectedBtn_, cameraBtn_, albumBtn_;
    std::weak_ptr<UIView> bottomLine_;
    std::weak_ptr<UIView> maskView_;
    std::weak_ptr<UIView> progressContainer_;
    std::weak_ptr<UILabel> progressLabel_;
    std::weak_ptr<ZUVHandlingProgressBar> progressBar_;
};
