// The ad partner's bid response, read from whatever bytes come back: either
// no ad (with the parse error when the bytes are no response), or the
// partner's web-page splash ad that the response's first ad describes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "App/Ads/ZUVTouTiaoManager.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<NSError> error;
    auto adInfo = ZUVTouTiaoManager::adinfoFromReplyBody(body, "https://partner.test/lb/api/online", &error);
    if (adInfo) {
        FUZZ_CHECK(!error, "an ad together with a parse error");
        FUZZ_CHECK(adInfo->isTouTiaoAd, "a partner ad not marked as the partner's");
        FUZZ_CHECK(adInfo->kpAdType == ZUVLaunchAdTypeWebPage, "a partner ad of another kind than a web page");
        FUZZ_CHECK(adInfo->kpAdShowTime >= ZUVTouTiaoManager::kShortestPartnerShowTime, "a partner ad shown too briefly");
    }
    return 0;
}
