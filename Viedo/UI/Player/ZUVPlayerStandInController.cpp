#include "UI/Player/ZUVPlayerStandInController.h"

#include "AVPlayerLayer.h"
#include "UIColor.h"
#include "UIScreen.h"
#include "App/Ads/ZUVAdInfo.h"
#include "Common/Helpers/MakeSystemFont.h"
#include "Common/Helpers/NSURL+Encode.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Player/ZUVPlayerView.h"

namespace {
constexpr double kBarHeight = 64;
constexpr double kButtonHeight = 44;
}  // namespace

void ZUVPlayerStandInController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar_Back();
    addZUVNavigationBar();
    double width = UIScreen::mainScreen()->bounds().size.width;
    playArea_ = UIView::create(CGRectMake(0, kBarHeight, width, width * 9 / 16));
    playArea_->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(playArea_);
    loadVideos();
}

bool ZUVPlayerStandInController::prefersStatusBarHidden() const {
    return ZUVPlayerView::sharedPlayerView()->isFullScreen();
}

void ZUVPlayerStandInController::loadVideos() {
    std::weak_ptr<ZUVPlayerStandInController> weak =
        std::static_pointer_cast<ZUVPlayerStandInController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetHomePage", Json::object(), [weak](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto self = weak.lock();
            if (self && success && result) self->showVideos(result->dataOriginal);
        });
}

void ZUVPlayerStandInController::showVideos(const Json& data) {
    if (!data.is_object() || !data.contains("TodayRecommend") || !data["TodayRecommend"].is_array()) return;
    for (const auto& entry : data["TodayRecommend"]) {
        auto video = ZUVViedoInfo::recordFromDictionary(entry);
        if (video && !video->mp4Url.empty()) videos_.push_back(video);
        if (videos_.size() == kMaximumVideos) break;
    }
    double width = UIScreen::mainScreen()->bounds().size.width;
    double top = CGRectGetMaxY(playArea_->frame()) + 10;
    auto self = shared_from_this();
    for (std::size_t i = 0; i < videos_.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(15, top + static_cast<double>(i) * kButtonHeight, width - 30, kButtonHeight - 4));
        button->setBackgroundColor(UIColor::colorWithRGBValue(0xF2F2F2));
        button->setTitle(std::to_string(i + 1) + ". " + videos_[i]->showDescriptionOP(), UIControlStateNormal);
        button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
        button->titleLabel()->setFont(MakeSystemFont(14));
        button->setTag(static_cast<int64_t>(i));
        button->addTarget(self, "clickVideoButton:", UIControlEventTouchUpInside);
        view()->addSubview(button);
        buttons_.push_back(button);
    }
    if (!videos_.empty()) playVideoAtIndex(0);
}

void ZUVPlayerStandInController::clickVideoButton(const NSObjectPtr& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (button && button->tag() >= 0) playVideoAtIndex(static_cast<std::size_t>(button->tag()));
}

void ZUVPlayerStandInController::playVideoAtIndex(std::size_t index) {
    if (index >= videos_.size()) return;
    const auto& video = videos_[index];
    auto player = ZUVPlayerView::sharedPlayerView();
    CGRect frame = playArea_->bounds();
    player->setTag(ZUVPlayerView::kHostTag);
    player->setFrame(frame);
    if (player->superview() != playArea_) playArea_->addSubview(player);
    player->imgUrlCover = video->imgUrl;
    player->setUrlViedo(NSURL_Encode::URLWithEncodeString(video->mp4Url));
    player->ignoreTopHeight = 0;
    player->dependOldView = playArea_;
    player->frameDepend = frame;
    player->setInfoPlay(video);
    player->setControllerPlay(std::static_pointer_cast<UIViewController>(shared_from_this()));
    player->sourceVideo = ZUVPlaySourceUser;
    player->setIsPagePlay(false);
    player->setIsCloseVolume(false);
    player->setVideoGravity(AVLayerVideoGravityResizeAspect);
    if (!video->adInfo) loadAdForVideo(video);
}

void ZUVPlayerStandInController::loadAdForVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    std::weak_ptr<ZUVViedoInfo> weakVideo = video;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetAdInfoForVideo", {{"vid", video->vid}},
        [weakVideo](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto video = weakVideo.lock();
            if (!video || !success || !result || !result->success) return;
            const auto& ads = result->data.list();
            auto ad = ads.empty() ? nullptr : ads.front().objectAs<ZUVAdInfo>();
            if (!ad) return;
            video->adInfo = ad;
            // The end panel shows the ad of the video that is playing only.
            auto player = ZUVPlayerView::sharedPlayerView();
            if (player->infoPlay() == video) player->setInfoPlay(video);
        });
}

bool ZUVPlayerStandInController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayerStandInController> actions{
        {"clickVideoButton:", &ZUVPlayerStandInController::clickVideoButton}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}
