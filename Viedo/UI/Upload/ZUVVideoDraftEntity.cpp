/*
 * Implements a video draft's identity, its log text and its keyed archiving. encodeWithCoder and
 * initWithCoder mirror each other key by key: optional fields are left out when unset, and a
 * missing key generally leaves the member at its default. Values of the wrong shape make decoding
 * fail as a whole. draftsFromValue applies the same all-or-nothing rule to a stored list, while
 * parametersWithoutToken filters the parameters on both the write and the read path.
 */
#include "UI/Upload/ZUVVideoDraftEntity.h"

#include <cstdio>

#include "CloudStoragePutTask.h"
#include "Common/Helpers/NSURL+AppUrl.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSCoder.h"
#include "UIImage.h"

namespace {

// The cover is kept as JPEG: the list is written whole on every change.
constexpr double kCoverQuality = 0.9;

// The prepare reply's signatures and the token, masked for the debug log.
Json maskedSecrets(Json value) {
    // The value is a copy, so masking never reaches the draft's own parameters. Only keys that are
    // present get overwritten, so the log still tells whether one was set.
    if (!value.is_object()) return value;
    for (const char* key : {"token", "video_auth", "img_auth"})
        if (value.contains(key)) value[key] = "***";
    return value;
}

// Writes a single line and replaces invalid UTF-8 instead of throwing, so a damaged string cannot
// make logging fail.
std::string compactText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Json ZUVVideoDraftEntity::parametersWithoutToken(Json parameters) {
    // Erasing by key throws on JSON that is not an object, hence the test; other values pass
    // through unchanged.
    if (parameters.is_object()) parameters.erase(kTokenKey);
    return parameters;
}

std::optional<NSURL> ZUVVideoDraftEntity::videoAppUrl() const {
    // The list may be empty, its first entry null, or that entry without a URL; each case gives no
    // identity.
    if (filesArr.empty() || !filesArr.front() || !filesArr.front()->fileUrl) return std::nullopt;
    return NSURL_AppUrl::appUrl(*filesArr.front()->fileUrl);
}

bool ZUVVideoDraftEntity::isSameDraft(const ZUVVideoDraftEntity& other) const {
    // Needed for a draft without a video URL: it still equals itself, while two different drafts
    // without one never match below.
    if (this == &other) return true;
    auto mine = videoAppUrl();
    auto theirs = other.videoAppUrl();
    return mine && theirs && mine->absoluteString() == theirs->absoluteString();
}

int64_t ZUVVideoDraftEntity::videoTimeLength() const {
    return JsonValue::integerValue(JsonValue::member(parameterDic, "videoTimeLen"));
}

std::string ZUVVideoDraftEntity::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    Json files = Json::array();
    // Null parts are skipped; a part without a URL is listed by its file name.
    for (const auto& file : filesArr)
        if (file) files.push_back(file->fileUrl ? file->fileUrl->absoluteString() : file->fileName);
    std::string text = std::string("address:") + address + ",\ndate:" +
                       (date ? std::to_string(date->timeIntervalSince1970()) : "(null)") +
                       ",\ndateString:" + dateString + ",\nvideoCover:" + (videoCover ? "<UIImage>" : "(null)") +
                       ",\nfilesArr:" + compactText(files) + ",\nchoicesArr:" + compactText(Json(choicesArr)) +
                       ",\nfailure:" + (failure ? "1" : "0") + ",\nparameter:" + compactText(maskedSecrets(parameterDic));
    return text;
}

std::vector<std::shared_ptr<ZUVVideoDraftEntity>> ZUVVideoDraftEntity::draftsFromValue(const Value& stored) {
    std::vector<std::shared_ptr<ZUVVideoDraftEntity>> drafts;
    // A null value is the normal case of nothing stored and stays silent, unlike a value of the
    // wrong kind, which is logged.
    if (stored.isNull()) return drafts;
    if (!stored.isList()) {
        Log::warning("the stored draft list is no list; read as empty");
        return drafts;
    }
    for (const Value& entry : stored.list()) {
        auto draft = entry.objectAs<ZUVVideoDraftEntity>();
        if (!draft) {
            Log::warning("the stored draft list holds something else than a draft; read as empty");
            // Drafts already collected are dropped too: a list of draft, number, draft gives an
            // empty result, not one or two drafts.
            return {};
        }
        drafts.push_back(std::move(draft));
    }
    return drafts;
}

// Each key must match the one read in initWithCoder; renaming it on one side loses the field,
// because a missing key is not an error there.
void ZUVVideoDraftEntity::encodeWithCoder(NSCoder& coder) const {
    if (date) coder.encodeDate(date->timeIntervalSince1970(), "date");
    coder.encodeObjects(filesArr, "filesArr");
    coder.encodeJson(Json(choicesArr), "choicesArr");
    coder.encodeString(dateString, "dateString");
    if (videoCover) coder.encodeBytes(UIImageJPEGRepresentation(videoCover, kCoverQuality), "videoCover");
    coder.encodeJson(parametersWithoutToken(parameterDic), "parameterDic");
    coder.encodeBool(failure, "failure");
    coder.encodeInt64(coverSize, "coverSize");
    coder.encodeString(oriImgUrl, "oriImgUrl");
    coder.encodeString(oriVideoUrl, "oriVideoUrl");
    coder.encodeJson(Json(cosSizeSets), "cosSizeSets");
    if (!failedUploadInfo.is_null()) coder.encodeJson(failedUploadInfo, "failedUploadInfo");
    if (cosFailedTask) coder.encodeObject(cosFailedTask, "cosFailedTask");
    coder.encodeInt64(static_cast<int64_t>(failedType), "failedType");
    coder.encodeInt64(CosTotalBytesUploaded, "CosTotalBytesUploaded");
}

// Expects a freshly created object: choicesArr and cosSizeSets are added to, not replaced. After a
// false return some members may already be filled, so the object should not be used.
bool ZUVVideoDraftEntity::initWithCoder(NSCoder& coder) {
    if (auto seconds = coder.decodeDate("date")) date = NSDate::dateWithTimeIntervalSince1970(*seconds);
    if (auto files = coder.decodeObjectsOfClass<ZUVUploadFile>("filesArr")) filesArr = std::move(*files);
    if (auto choices = coder.decodeJson("choicesArr")) {
        if (!choices->is_array()) return false;
        for (const Json& code : *choices) {
            // Integers only: 3 is accepted, while 3.0 or "3" rejects the whole draft.
            if (!code.is_number_integer()) return false;
            choicesArr.push_back(code.get<int64_t>());
        }
    }
    if (auto text = coder.decodeString("dateString")) dateString = std::move(*text);
    // Empty bytes count as no cover and leave videoCover null.
    if (auto bytes = coder.decodeBytes("videoCover"); bytes && !bytes->empty())
        videoCover = UIImage::imageWithData(*bytes);
    if (auto parameters = coder.decodeJson("parameterDic")) {
        if (!parameters->is_object()) return false;
        parameterDic = parametersWithoutToken(std::move(*parameters));
    }
    if (auto flag = coder.decodeBool("failure")) failure = *flag;
    if (auto number = coder.decodeInt64("coverSize")) coverSize = *number;
    if (auto text = coder.decodeString("oriImgUrl")) oriImgUrl = std::move(*text);
    if (auto text = coder.decodeString("oriVideoUrl")) oriVideoUrl = std::move(*text);
    if (auto sizes = coder.decodeJson("cosSizeSets")) {
        if (!sizes->is_array()) return false;
        for (const Json& size : *sizes) {
            if (!size.is_number_integer()) return false;
            cosSizeSets.insert(size.get<int64_t>());
        }
    }
    if (auto info = coder.decodeJson("failedUploadInfo")) {
        // A stored JSON null would fail this test; the encoder therefore omits the key when there
        // is no info.
        if (!info->is_object()) return false;
        failedUploadInfo = std::move(*info);
    }
    cosFailedTask = coder.decodeObjectOfClass<CloudStoragePutTask>("cosFailedTask");
    if (auto stage = coder.decodeInt64("failedType")) {
        // The range is tested before the cast, so a number outside the enum's bounds fails the
        // decode. A new stage above ZUVUploadFailedTypeCallback needs this limit raised.
        if (*stage < 0 || *stage > static_cast<int64_t>(ZUVUploadFailedTypeCallback)) return false;
        failedType = static_cast<ZUVUploadFailedType>(*stage);
    }
    if (auto number = coder.decodeInt64("CosTotalBytesUploaded")) CosTotalBytesUploaded = *number;
    // Errors the coder recorded during the reads above are collected here, once, rather than after
    // each field.
    return !coder.failed();
}
