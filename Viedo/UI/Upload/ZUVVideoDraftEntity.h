#pragma once
// The draft of one video to publish: the request parameters, the two parts
// (the video file first, the cover second), the cover picture, the share
// targets chosen, and what an upload of it got so far. Kept across launches
// in the draft list (ZUVUploadTask's draftsArr) by keyed archiving, so it is
// registered by name (registerViedoClasses).
//
// The login token is never archived: "token" is left out of parameterDic
// when writing and dropped when reading; the upload puts the current one in
// when it sends.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Json.h"
#include "NSCoding.h"
#include "NSDate.h"
#include "NSObject.h"
#include "NSURL.h"
#include "Value.h"
#include "UI/Upload/ZUVUploadFailedType.h"

class CloudStoragePutTask;
class UIImage;
class ZUVUploadFile;

class ZUVVideoDraftEntity : public NSObject, public NSCoding {
public:
    static std::shared_ptr<ZUVVideoDraftEntity> create() { return createObject<ZUVVideoDraftEntity>(); }

    std::optional<NSDate> date;
    std::vector<std::shared_ptr<ZUVUploadFile>> filesArr;
    std::vector<int64_t> choicesArr;  // ZUVShareType codes, in the form's order
    std::string dateString;           // "yyyy-MM-dd HH:mm"
    std::shared_ptr<UIImage> videoCover;
    Json parameterDic = Json::object();
    bool failure = false;
    int64_t coverSize = 0;
    std::string oriImgUrl;
    std::string oriVideoUrl;
    std::set<int64_t> cosSizeSets;
    Json failedUploadInfo;  // null until a cloud prepare reply is kept
    std::shared_ptr<CloudStoragePutTask> cosFailedTask;
    ZUVUploadFailedType failedType = ZUVUploadFailedTypeNone;
    int64_t CosTotalBytesUploaded = 0;
    // The puts of the running cloud attempt; not archived.
    std::shared_ptr<CloudStoragePutTask> videoTask;
    std::shared_ptr<CloudStoragePutTask> imageTask;

    // The first part's file URL re-based onto this install's folders: the
    // draft's identity. Null when there is no such part, or when the stored
    // URL lies outside the app's folders.
    std::optional<NSURL> videoAppUrl() const;
    // Whether both drafts name the same video file.
    bool isSameDraft(const ZUVVideoDraftEntity& other) const;
    // The parameter "videoTimeLen" in whole seconds (0 when missing).
    int64_t videoTimeLength() const;

    // For the debug log; the token and every signature are masked.
    std::string description() const;

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

    static constexpr const char* kTokenKey = "token";
    // The parameters as they may be kept: without "token".
    static Json parametersWithoutToken(Json parameters);

    // The drafts of a stored list value: every entry must be a draft, else
    // the whole value counts as damaged and gives an empty list.
    static std::vector<std::shared_ptr<ZUVVideoDraftEntity>> draftsFromValue(const Value& stored);
};
