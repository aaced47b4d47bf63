#pragma once
// The shared player's playback states, play sources and notifications.
#include <cstdint>

// The value of -[ZUVPlayerView state].
enum ZUVPlayerState : uint64_t {
    ZUVPlayerStateFailed = 0,
    ZUVPlayerStateBuffering = 1,
    ZUVPlayerStatePlaying = 2,
    ZUVPlayerStateStopped = 3,  // stopped, or at the end of the video
    ZUVPlayerStatePaused = 4,
};

// Who started a play.
enum ZUVPlaySource : uint64_t {
    ZUVPlaySourceListAutoplay = 0,
    ZUVPlaySourceBannerAutoplay = 1,
    ZUVPlaySourceUser = 2,  // started by the user or by the play screen
};

// Posted on the default centre with no object and no user info.
inline constexpr const char* KeyNotification_PlayLoadFailed_ZUVPlayerConfig =
    "KeyNotification_PlayLoadFailed_ZUVPlayerConfig";
inline constexpr const char* KeyNotification_PlayBegin_ZUVPlayerConfig = "KeyNotification_PlayBegin_ZUVPlayerConfig";
inline constexpr const char* KeyNotification_PlayBeginContainRepeat = "KeyNotification_PlayBeginContainRepeat";
inline constexpr const char* KeyNotification_PlayEnd_ZUVPlayerConfig = "KeyNotification_PlayEnd_ZUVPlayerConfig";
inline constexpr const char* KeyNotification_PlayStop_ZUVPlayerConfig = "KeyNotification_PlayStop_ZUVPlayerConfig";
