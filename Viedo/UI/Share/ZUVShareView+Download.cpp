// The share panel's download choice: signed in, no task for the video yet,
// and the server's daily allowance left; then the play screen is told and
// the download manager takes the video.
#include <string>

#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Share/WWWDownloadManager.h"
#include "UI/Share/ZUVShareView.h"

namespace {

// Empty texts are left out, so a later lookup finds no member instead of an empty one; the id is
// always there. startDownloadOf reads "mp4Url" back from this object, so the key must stay the
// same in both places.
Json downloadUserInfo(const ZUVViedoInfo& info) {
    Json userInfo = Json::object();
    if (!info.imgUrl.empty()) userInfo["imgUrl"] = info.imgUrl;
    if (!info.mp4Url.empty()) userInfo["mp4Url"] = info.mp4Url;
    userInfo["vid"] = info.vid;
    if (!info.des.empty()) userInfo["des"] = info.des;
    return userInfo;
}

std::string fromNumber(const Json& value) {
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return JsonValue::stringValue(value);
}

}  // namespace

// Asks the server for the remaining allowance and runs `result` only when it is above zero. Each
// other outcome ends in an error message, and the caller is not told.
void ZUVShareView::checkDownload(const std::shared_ptr<ZUVViedoInfo>& info, std::function<void()> result) {
    Json parameters = {{"vid", info->vid}};
    if (auto myself = ZUVPersonInfo::getMyself()) parameters["myuid"] = myself->uid;
    AddLoginToken(parameters);
    ZUVProgressHUD::showProgressWithStatus(kRequestingText);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetDownCountAvailable", parameters,
        [result = std::move(result)](bool exchanged, const std::shared_ptr<ZUVResult>& reply,
                                     const std::shared_ptr<NSError>&) {
            // The reply is handled on the main queue, because the progress display and `result`
            // touch the interface. The block holds copies, so it outlives the network callback.
            DispatchQueue::main()->async([exchanged, reply, result] {
                ZUVProgressHUD::dismissProgress();
                if (!exchanged || !reply || !reply->success) {
                    ZUVProgressHUD::showErrorMessageWithStatus(kNetworkErrorText);
                    return;
                }
                // Only a number counts: a reply without one tells nothing.
                const Json& data = reply->dataOriginal();
                const Json& available = JsonValue::member(data, "cntAvailable");
                if (!data.is_object() || !available.is_number()) {
                    ZUVProgressHUD::showErrorMessageWithStatus(kNetworkErrorText);
                    return;
                }
                // With nothing left the message names the daily limit: a cntMax of 10 reads
                // "每天最多下载10个视频".
                if (JsonValue::integerValue(available) <= 0) {
                    std::string most = fromNumber(JsonValue::member(data, "cntMax"));
                    ZUVProgressHUD::showErrorMessageWithStatus("每天最多下载" + most + "个视频");
                    return;
                }
                if (result) result();
            });
        });
}

// The login and repeat checks need no request, so they come before the server is asked. After the
// login view is shown nothing is remembered: the user has to choose the download again.
void ZUVShareView::startDownloadOf(const std::shared_ptr<ZUVViedoInfo>& info) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    const std::string identifier = std::to_string(info->vid);
    auto manager = WWWDownloadManager::sharedManager();
    // Any state but None counts as a repeat, not just a running download.
    if (manager->getStateWithIdentifier(identifier) != WWWDownloadStateNone) {
        ZUVProgressHUD::showErrorMessageWithStatus(kRepeatDownloadText);
        return;
    }
    // Copied before the request, so the download uses the video's data as it was when chosen.
    Json userInfo = downloadUserInfo(*info);
    checkDownload(info, [identifier, userInfo] {
        NSNotificationCenter::defaultCenter()->postNotificationName(kDidStartDownloadNotification, nullptr);
        auto manager = WWWDownloadManager::sharedManager();
        // The identifier is the id in decimal, the same key the repeat check looks up; both must
        // be formed alike for a repeat to be noticed.
        manager->startDownload(JsonValue::stringValue(JsonValue::member(userInfo, "mp4Url")), identifier, userInfo);
        // Turned on with each new download, whatever it was before.
        manager->downloadEnabled = true;
    });
}
