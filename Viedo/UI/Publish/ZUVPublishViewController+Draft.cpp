// The draft the publish form builds from what it holds: the request
// parameters, the video part, and the cover part written beside the
// recordings in Documents/video under the video's own name.
#include <sys/stat.h>

#include <filesystem>

#include "AVAsset.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "Log.h"
#include "NSFileManager.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"

namespace {

// The size of a regular file; 0 when there is none.
int64_t draftVideoFileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace

std::shared_ptr<ZUVVideoDraftEntity> ZUVPublishViewController::buildDraft() {
    view()->endEditing(true);
    // The file as this install sees it (a draft's URL may come from another).
    std::optional<NSURL> video = url_ ? NSURL_AppUrl::appUrl(*url_) : std::nullopt;
    const std::string videoPath = video ? video->path() : std::string();
    if (videoPath.empty() || draftVideoFileSize(videoPath) == 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kMissingVideoText);
        return nullptr;
    }
    const double seconds = CMTimeGetSeconds(AVAsset::assetWithURL(*video)->duration());
    const int64_t timeLength = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    const int64_t videoLength = draftVideoFileSize(videoPath);

    auto me = ZUVPersonInfo::getMyself();
    // No "token": a draft is kept, and the upload task puts the current
    // token in when it sends.
    Json parameters = Json::object();
    parameters["myuid"] = me ? me->uid : 0;
    auto text = comment();
    const std::string description = NSString_Extension::encoderEmoji(text ? text->text() : std::string());
    parameters["title"] = description;
    parameters["desc"] = description;
    parameters["videoFileLen"] = std::to_string(videoLength);
    parameters["videoTimeLen"] = std::to_string(timeLength);
    const uint64_t categoryId = selectedCategory_ ? selectedCategory_->categoryId : 0;
    parameters[ZUVDataManager::isWeMedia() ? "programid" : "vtid"] = categoryId;
    const CGSize coverSize = smallVideoCover_ ? smallVideoCover_->size() : CGSizeZero;
    const double coverScale = smallVideoCover_ ? smallVideoCover_->scale() : 1;
    parameters["width"] = std::to_string(static_cast<int64_t>(coverSize.width * coverScale));
    parameters["height"] = std::to_string(static_cast<int64_t>(coverSize.height * coverScale));
    parameters["uploadFlag"] = captured_ ? 1 : 2;
    parameters["private"] = privateEntity_ != nullptr && privateEntity_->selected;

    auto videoPart = ZUVUploadFile::create();
    videoPart->fileName = "original.mp4";
    videoPart->fileUrl = *video;
    videoPart->uploadName = "video";
    videoPart->mimeType = "video/mp4";

    // Named after the video, so two videos never share one cover file.
    auto jpeg = UIImageJPEGRepresentation(smallVideoCover_, 1.0);
    const int64_t jpegLength = static_cast<int64_t>(jpeg.size());
    auto coverPart = ZUVUploadFile::create(jpeg, "img", "original.jpg", "image/jpeg");
    const std::string folder = ZUVFileService::getDocumentPathWithFileName("video");
    const std::string coverPath = folder + "/" + std::filesystem::path(videoPath).stem().string() + ".jpeg";
    if (!jpeg.empty() && NSFileManager::createDirectoryAtPath(folder, true) &&
        NSFileManager::writeAtomically(coverPath, std::string(jpeg.begin(), jpeg.end()))) {
        coverPart->fileUrl = NSURL::fileURLWithPath(coverPath);
    } else {
        // The part then carries its bytes alone, rather than naming a missing file.
        Log::error("the cover file {} could not be written", coverPath);
    }

    auto draft = ZUVVideoDraftEntity::create();
    draft->videoCover = smallVideoCover_;
    draft->parameterDic = std::move(parameters);
    draft->filesArr = {videoPart, coverPart};
    draft->choicesArr = *shareList_;
    draft->date = NSDate::now();
    draft->failure = false;
    draft->dateString = NSDate_Utilities::formattedDateWithFormatString(*draft->date, "yyyy-MM-dd HH:mm");
    draft->coverSize = jpegLength;
    return draft;
}
