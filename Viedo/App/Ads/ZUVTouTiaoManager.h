#pragma once
// The ad partner's bid for the splash slot. Until the bid client is built
// the partner never wins: the completion hears nil at once, on the
// caller's thread, as a synchronous bid would answer.
#include <functional>
#include <memory>

#include "App/Ads/ZUVLaunchAdInfo.h"

class ZUVTouTiaoManager {
public:
    using Completion = std::function<void(const std::shared_ptr<ZUVLaunchAdInfo>& wonAd)>;

    static void getTouTiaoAdCompletion(const Completion& completion);
};
