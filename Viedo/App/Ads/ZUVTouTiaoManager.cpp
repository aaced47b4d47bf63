#include "App/Ads/ZUVTouTiaoManager.h"

#include "Log.h"

void ZUVTouTiaoManager::getTouTiaoAdCompletion(const Completion& completion) {
    Log::debug("ad-partner bid not built yet: no ad won");
    if (completion) completion(nullptr);
}
