// The share panel's choices for one video: the shares through the social
// library, copying the signed share link and blocking the video. The
// download choice is in ZUVShareView+Download.cpp.
#include <string>
#include <utility>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImage+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "ImageLoader.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "SocialShareParameters.h"
#include "SocialUser.h"
#include "UIPasteboard.h"
#include "UI/Share/ZUVShareView.h"
#include "UTF16.h"

namespace {

// Position of "屏蔽" in the alert's button list; it has to move along with that list, or another
// button would confirm the block.
constexpr int64_t kShareBlockConfirmIndex = 1;
constexpr double kShareThumbnailSide = 200;
constexpr double kShareThumbnailQuality = 0.5;
// A share's texts take at most this much of the description (UTF-16
// units): the partners cut long texts anyway, and a huge one is not built.
constexpr std::size_t kShareDescriptionLimit = 512;

struct ShareTarget {
    int64_t platform;
    int64_t contentType;
};

// The default covers Weibo, but it would also take in a type that is no share at all, so the range
// of the type has to be checked beforehand, as shareInfoImage does.
ShareTarget shareTargetOf(ZUVShareType type) {
    switch (type) {
    case ZUVShareTypeMoments: return {SocialSharePlatformWechatTimeline, SocialContentTypeVideo};
    case ZUVShareTypeWeChat: return {SocialSharePlatformWechatSession, SocialContentTypeVideo};
    case ZUVShareTypeQQ: return {SocialSharePlatformQQFriend, SocialContentTypeWebPage};
    case ZUVShareTypeQzone: return {SocialSharePlatformQZone, SocialContentTypeWebPage};
    default: return {SocialSharePlatformSinaWeibo, SocialContentTypeImage};
    }
}

// The description as shown, emoji escapes decoded, cut to the limit.
std::string shareDescriptionOf(const ZUVViedoInfo& info) {
    std::string raw = info.showDescription();
    // Escapes take at most a dozen bytes a character: decode no more than
    // the limit can use.
    if (raw.size() > kShareDescriptionLimit * 16) raw.resize(kShareDescriptionLimit * 16);
    // The cut above counts bytes and may split the last character. At a dozen bytes a character,
    // 8192 bytes still hold more than 680 characters, so a broken tail falls behind the 512 units
    // kept here.
    return UTF16::substring(NSString_Extension::decoderEmoji(raw), NSMakeRange(0, kShareDescriptionLimit));
}

// Escaping comes after signing, so the checksum covers the link as urlShareForInfo built it. An
// address that cannot be made into a URL gives an empty string.
std::string escapedShareLink(const ZUVViedoInfo& info) {
    auto url = NSURL_Encode::URLWithEncodeString(ZUVShareView::urlShareForInfo(info));
    return url ? url->absoluteString() : std::string();
}

// Returns as soon as the alert is up; the block happens later, in the button handler, which keeps
// just the id and not the video.
void blockSharedVideo(int64_t vid) {
    ZUVAlert::create(ZUVShareView::kBlockTitle, ZUVShareView::kBlockMessage, {}, {"取消", "屏蔽"})
        ->show([vid](int64_t index) {
            if (index != kShareBlockConfirmIndex) return;
            // The list is changed before the notification goes out, so an observer that reads it
            // already finds the video there.
            ZUVDataManager::sharedDataManager()->addVideoBlackList(vid);
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUVShareView::kAddBlackNotification, nullptr);
        });
}

void copyShareLink(const ZUVViedoInfo& info) {
    UIPasteboard::generalPasteboard()->setString(escapedShareLink(info));
    ZUVProgressHUD::showSuccessMessageWithStatus(ZUVShareView::kCopiedText);
}

// The partner app a share type needs is missing: says so.
bool partnerAppMissing(ZUVShareType type) {
    // True means the message is already on screen and the caller just returns. Weibo and the
    // choices that are no partner share pass without a check.
    auto social = SocialPlatform::shared();
    if ((type == ZUVShareTypeMoments || type == ZUVShareTypeWeChat) && !social->isWXAppInstalled()) {
        ZUVProgressHUD::showErrorMessageWithStatus(ZUVShareView::kNoWeChatText);
        return true;
    }
    if ((type == ZUVShareTypeQQ || type == ZUVShareTypeQzone) && !social->isQQInstalled()) {
        ZUVProgressHUD::showErrorMessageWithStatus(ZUVShareView::kNoQQText);
        return true;
    }
    return false;
}

}  // namespace

// The network check comes before the type is looked at, so copying the link and blocking are
// refused offline too. Calling shareInfoCompletion directly skips this check.
void ZUVShareView::shareInfo(const NSObjectPtr& info, ZUVShareType type) {
    if (Reachability::sharedReachability()->currentStatus() == ReachabilityStatusNotReachable) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNoNetworkText);
        return;
    }
    shareInfoCompletion(info, type, nullptr);
}

// The completion runs when `info` is not a video, or later when the social library answers. A
// missing partner app, a paid video and the choices handled without a partner return without
// calling it.
void ZUVShareView::shareInfoCompletion(const NSObjectPtr& info, ZUVShareType type, ShareCompletion completion) {
    if (partnerAppMissing(type)) return;
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(info);
    if (!video) {
        if (completion) completion(SocialResponseStateFail, Json(), std::nullopt, nullptr);
        return;
    }
    // Price holds back just the types isShareType accepts; the others go on to the switch whatever
    // the video costs.
    if (isShareType(type) && video->price != 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPaidShareText);
        return;
    }
    // Block, download and copy are finished by their own helpers. The five partner types leave the
    // switch and go on to fetch the cover picture first.
    switch (type) {
    case ZUVShareTypeBlock: blockSharedVideo(video->vid); return;
    case ZUVShareTypeDownload: startDownloadOf(video); return;
    case ZUVShareTypeCopyLink: copyShareLink(*video); return;
    case ZUVShareTypeMoments:
    case ZUVShareTypeWeChat:
    case ZUVShareTypeQQ:
    case ZUVShareTypeWeibo:
    case ZUVShareTypeQzone: break;
    default: return;  // report and delete are the caller's
    }
    // This progress display stays up while the picture loads; shareInfoImage takes it down on each
    // of its paths.
    ZUVProgressHUD::showProgressWithStatus(kSharingText);
    // The loader fetches only http and https addresses; whatever it gives,
    // the share goes on.
    ImageLoader::sharedLoader()->loadImageWithURL(
        NSURL_Encode::URLWithEncodeString(video->imgUrl), ImageLoaderOptionNone, nullptr,
        [video, type, completion = std::move(completion)](const UIImagePtr& image, const std::shared_ptr<NSError>&,
                                                          ImageCacheType, bool finished, const std::optional<NSURL>&) {
            // Unfinished deliveries are passed over, so the share starts from the final one, with
            // or without a picture.
            if (!finished) return;
            shareInfoImage(video, type, image, completion);
        });
}

void ZUVShareView::shareInfoImage(const NSObjectPtr& info, ZUVShareType type, const UIImagePtr& image,
                                  ShareCompletion completion) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(info);
    // Compares the types by number, so it depends on the five partner types staying next to each
    // other, with Moments lowest and Qzone highest. Progress has to be dismissed here as well,
    // since shareInfoCompletion has already shown it.
    if (!video || type < ZUVShareTypeMoments || type > ZUVShareTypeQzone) {
        ZUVProgressHUD::dismissProgress();
        return;
    }
    const std::string url = escapedShareLink(*video);
    const std::string description = shareDescriptionOf(*video);
    const std::string title = "【Quavel】" + description;
    const std::string text = "分享自 @“" + video->userNick + "”的Quavel，走过路过不要错过啊！";

    SocialShareImage thumbnail;
    if (image) {
        // The cover is fitted to 200 by 200 and passed through JPEG at half quality, so the
        // partner gets a small picture instead of the full cover.
        auto fitted = UIImage_m::fitImageToSize(image, CGSizeMake(kShareThumbnailSide, kShareThumbnailSide));
        thumbnail.image = UIImage::imageWithData(UIImageJPEGRepresentation(fitted, kShareThumbnailQuality));
    }
    // Covers both a cover that did not load and one that could not be encoded and read back: the
    // partner then gets its address instead.
    if (!thumbnail.image) thumbnail.urlText = video->imgUrl;

    const ShareTarget target = shareTargetOf(type);
    SocialShareParameters parameters;
    // The Weibo call is given no link of its own, so the link is appended to the text after a
    // space. The WeChat and QQ calls take link, title and text separately.
    if (type == ZUVShareTypeWeibo) {
        const std::string weiboText = "分享自@“" + video->userNick + "”的Quavel，“" + description +
                                      "”，走过路过不要错过啊!#看Quavel，每天一笑#";
        parameters = SocialShareBuilder::sinaWeibo(weiboText + " " + url, thumbnail, 0, 0, std::string(),
                                                   target.contentType);
    } else if (type == ZUVShareTypeMoments || type == ZUVShareTypeWeChat) {
        parameters = SocialShareBuilder::wechat(text, title, url, thumbnail, target.contentType, target.platform);
    } else {
        parameters = SocialShareBuilder::qq(text, title, url, thumbnail, target.contentType, target.platform);
    }
    // Progress goes before the share is handed over, because an answer that is neither success nor
    // failure shows no message below and would leave it standing.
    ZUVProgressHUD::dismissProgress();

    const int64_t vid = video->vid;
    const int64_t platform = target.platform;
    // The answer comes after this method has returned, so the callback holds copies of the id and
    // platform and its own completion.
    SocialPlatform::shared()->share(
        platform, std::move(parameters),
        [vid, platform, completion = std::move(completion)](
            int64_t state, const Json& userData, const std::optional<SocialPlatform::ContentEntity>& entity,
            const std::shared_ptr<NSError>& error) {
            const Json dimensions = {{"s0003", getSharePlatform(platform)}, {"s0004", vid}};
            // Success is recorded as "1" and failure as "2" with the same dimensions. Another
            // state, such as a cancelled share, shows and records nothing but still reaches the
            // completion.
            if (state == SocialResponseStateSuccess) {
                ZUVProgressHUD::showSuccessMessageWithStatus(kShareSucceededText);
                // The success notification waits for the tracking call to report back and goes out
                // whatever that call's result was.
                ZUVStatisticData::defaltStat()->trackEventExcuteResult(kShareEvent, "1", dimensions, [vid](bool) {
                    NSNotificationCenter::defaultCenter()->postNotificationName(
                        kShareVideoSuccessNotification, nullptr, {{"vid", Value(Json(vid))}});
                });
            } else if (state == SocialResponseStateFail) {
                ZUVProgressHUD::showErrorMessageWithStatus(kShareFailedText);
                ZUVStatisticData::defaltStat()->trackEvent(kShareEvent, "2", dimensions);
            }
            if (completion) completion(state, userData, entity, error);
        });
}

std::string ZUVShareView::urlShareForInfo(const ZUVViedoInfo& info) {
    const Json query = {{"vid", info.vid}, {"cid", ZUVCommonDefine::isPad() ? 2 : 0},
                        {"ver", NSString_Extension::appVersion()}};
    // The key list fixes the order vid, cid, ver. The sum is taken over the text, so the same
    // values in another order would give a different sum.
    const std::string link = BuildUrlWithOrderedQuery(
        kSharePath, query, {"vid", "cid", "ver"}, ZUVDataManager::sharedDataManager()->addressServerShare());
    // The path without its leading slash and the query, then the constant.
    const std::size_t from = link.find("sharepage");
    // For video 7 on a phone the signed text runs from "sharepage" through vid=7, cid=0 and the
    // version. The server address in front is left out, so changing it does not alter the sum. A
    // link without that word is signed whole.
    const std::string signedText = (from == std::string::npos ? link : link.substr(from)) + GetRequestSignSalt();
    return link + "&sum=" + NSString_Extension::md5(signedText);
}

// These names are sent as the "s0003" value of the share statistics, so rewording one changes the
// recorded data as well. An unknown platform gives an empty string.
std::string ZUVShareView::getSharePlatform(int64_t platform) {
    switch (platform) {
    case SocialSharePlatformWechatTimeline: return "朋友圈";
    case SocialSharePlatformWechatSession: return "微信";
    case SocialSharePlatformQQFriend: return "QQ";
    case SocialSharePlatformSinaWeibo: return "微博";
    case SocialSharePlatformQZone: return "QQ空间";
    default: return {};
    }
}
