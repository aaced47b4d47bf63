#pragma once
// The footer of a category section of the home recommend page: a banner
// showing the promoted item the server attached to that section (a topic,
// a video, an ad or a live room) between a top and a bottom hair line. A
// tap opens the item from the screen that owns the footer: the topic page,
// the play screen, the ad's target, or, for a signed-in user, the live room
// once the partner's room data arrived.
//
// Made and reused by the page's collection view under its cell identifier;
// main thread only.
#include <memory>
#include <string>

#include "UICollectionReusableView.h"
#include "UIView.h"
#include "UIViewController.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "App/Ads/ZUVLiveRoomLookup.h"

class ZUVRollModel;

class ZUVCollectionFootAdThemeView : public UICollectionReusableView {
public:
    static constexpr double kSideInset = 6;
    static constexpr double kVerticalInset = 10;
    // The live-room lookup's texts (ZUVLiveRoomLookup).
    static constexpr const char* kLookupStatus = ZUVLiveRoomLookup::kLookupStatus;
    static constexpr const char* kLookupFailed = ZUVLiveRoomLookup::kLookupFailed;
    static constexpr const char* kLookupBroken = ZUVLiveRoomLookup::kLookupBroken;
    static constexpr const char* kRoomAlertTitle = ZUVLiveRoomLookup::kRoomAlertTitle;
    static constexpr const char* kRoomAlertMessage = ZUVLiveRoomLookup::kRoomAlertMessage;
    static constexpr const char* kRoomAlertButton = ZUVLiveRoomLookup::kRoomAlertButton;

    static std::shared_ptr<ZUVCollectionFootAdThemeView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The footer's height on the main screen.
    static double heightForFoot();

    // Shows a roll item; anything else is ignored, and an item of an
    // unknown type leaves what the previous one set.
    void setInfo(const std::shared_ptr<NSObject>& info);
    const std::shared_ptr<ZUVRollModel>& info() const { return info_; }

    // The banner's tap.
    void gotoAdEvent();

    std::shared_ptr<ZUVAdThemeView> adThemeView;
    std::shared_ptr<UIView> lineViewBottom;

    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // The screen that owns the footer: the first controller up the
    // responder chain.
    std::shared_ptr<UIViewController> hostController() const;
    void openLiveRoom(const std::string& position);

    std::shared_ptr<UIView> lineViewTop_;
    std::shared_ptr<ZUVRollModel> info_;
};
