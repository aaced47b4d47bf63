#include "ObjectStorage.h"

#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>

#include "Clock.h"
#include "CloudStoragePutRequest.h"
#include "CloudStorageResponse.h"
#include "IncomingFile.h"
#include "Json.h"
#include "JsonValue.h"
#include "MediaReplies.h"
#include "StorageSignatures.h"

namespace {

constexpr const char* kPattern = R"(/cos/(.+))";

void answer(httplib::Response& response, int status, int64_t code, const std::string& message,
            const char* reason = nullptr, const std::string& sourceURL = {}) {
    Json reply = {{"code", code}, {"message", message}};
    if (reason) reply["reason"] = reason;
    if (!sourceURL.empty()) reply["source_url"] = sourceURL;
    response.status = status;
    response.set_content(reply.dump(), "application/json; charset=utf-8");
}

void refuse(httplib::Response& response, int64_t code, const std::string& message, const char* reason) {
    answer(response, static_cast<int>(-code), code, message, reason);
}

// The declared body length; -1 when the request names none.
int64_t declaredLength(const httplib::Request& request) {
    if (!request.has_header("Content-Length")) return -1;
    return JsonValue::integerFromText(request.get_header_value("Content-Length"));
}

std::string contentTypeOf(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (extension == "mp4") return "video/mp4";
    if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
    if (extension == "png") return "image/png";
    return "application/octet-stream";
}

}  // namespace

ObjectStorage::ObjectStorage(std::string folder, std::string key) : folder_(std::move(folder)), key_(std::move(key)) {}

std::string ObjectStorage::sign(const StorageNames::ObjectName& object, int64_t maximumBytes, int64_t expiry) const {
    return key_.empty() ? std::string() : StorageSignatures::issue(key_, object, maximumBytes, expiry);
}

std::string ObjectStorage::pathOf(const StorageNames::ObjectName& object) const {
    return folder_ + "/" + object.key();
}

bool ObjectStorage::exists(const StorageNames::ObjectName& object) const {
    struct stat info {};
    return stat(pathOf(object).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ObjectStorage::sourceURL(const std::string& base, const StorageNames::ObjectName& object) {
    return base + kPathPrefix + object.key();
}

std::optional<StorageNames::ObjectName> ObjectStorage::objectAt(const std::string& base, const std::string& url) {
    const std::string prefix = base + kPathPrefix;
    if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    StorageNames::ObjectName object;
    if (!StorageNames::parseObjectPath(std::string_view(url).substr(prefix.size()), &object)) return std::nullopt;
    return object;
}

void ObjectStorage::addRoutes(httplib::Server& server, const std::string& base) {
    server.Put(kPattern, [this, base](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& contentReader) {
        answerPut(request, response, contentReader, base);
    });
    server.Get(kPattern, [this](const httplib::Request& request, httplib::Response& response) {
        answerGet(request, response);
    });
}

void ObjectStorage::answerPut(const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& contentReader, const std::string& base) const {
    using namespace CloudStorageCode;
    StorageNames::ObjectName object;
    if (!canSign()) return answer(response, 503, -503, "the storage is not set up", "Unavailable");
    const int64_t declared = declaredLength(request);
    // Refusals that come before the body is read read it all the same, to
    // the bounds below, and throw it away.
    auto drain = [&](int64_t allowed) {
        if (declared > allowed) return;  // the connection goes; nothing is read
        int64_t received = 0;
        contentReader([&](const char*, std::size_t length) {
            received += static_cast<int64_t>(length);
            return received <= allowed;
        });
    };
    // A form would be read part by part; an object's body is plain bytes.
    if (request.is_multipart_form_data())
        return refuse(response, kBadRequest, "an object's body is no form", "BadBody");
    if (!StorageNames::parseObjectPath(request.matches[1].str(), &object)) {
        drain(kDrainAllowance);
        return refuse(response, kBadRequest, "the object name is not accepted", "BadName");
    }
    if (request.get_header_value(CloudStoragePutRequest::kAppIdField) != kAppId ||
        request.get_header_value(CloudStoragePutRequest::kRegionField) != kRegion) {
        drain(kDrainAllowance);
        return refuse(response, kBadRequest, "unknown app id or region", "WrongApp");
    }
    int64_t maximumBytes = 0;
    switch (StorageSignatures::verify(key_, request.get_header_value("Authorization"), object, Clock::wallTime(),
                                      &maximumBytes)) {
        case StorageSignatures::Verdict::Accepted: break;
        case StorageSignatures::Verdict::Missing:
            drain(kDrainAllowance);
            return refuse(response, kSignatureRefused, "the put is not signed", CloudStorageReason::kSignatureMissing);
        case StorageSignatures::Verdict::Mismatch:
            drain(kDrainAllowance);
            return refuse(response, kSignatureRefused, "the signature does not match",
                          CloudStorageReason::kSignatureMismatch);
        case StorageSignatures::Verdict::Expired:
            drain(kDrainAllowance);
            return refuse(response, kSignatureRefused, "the signature has expired",
                          CloudStorageReason::kSignatureExpired);
    }
    const bool insertOnly = request.get_header_value(CloudStoragePutRequest::kInsertOnlyField) == "1";
    const int64_t allowed = maximumBytes + kDrainAllowance;
    if (declared > maximumBytes) {
        drain(allowed);
        return refuse(response, kTooLarge, "the body is longer than the signature allows", "TooLarge");
    }
    if (insertOnly && exists(object)) {
        drain(allowed);
        return refuse(response, kObjectExists, "an object of that name exists", "ObjectExists");
    }

    const std::string path = pathOf(object);
    IncomingFile incoming(std::filesystem::path(path).parent_path().string());
    int64_t received = 0;
    const bool whole = contentReader([&](const char* data, std::size_t length) {
        received += static_cast<int64_t>(length);
        if (received > maximumBytes) return received <= allowed;  // read on, keep nothing
        return incoming.write(std::string_view(data, length));
    });
    if (received > maximumBytes)
        return refuse(response, kTooLarge, "the body is longer than the signature allows", "TooLarge");
    if (incoming.failed()) return answer(response, 500, -500, "the object cannot be stored", "StoreFailed");
    if (!whole) return refuse(response, kBadRequest, "the body broke off", "Incomplete");
    switch (incoming.keepAs(path, insertOnly)) {
        case IncomingFile::Kept::Kept: return answer(response, 200, kSuccess, "stored", nullptr, sourceURL(base, object));
        case IncomingFile::Kept::NameTaken:
            return refuse(response, kObjectExists, "an object of that name exists", "ObjectExists");
        case IncomingFile::Kept::Failed: break;
    }
    answer(response, 500, -500, "the object cannot be stored", "StoreFailed");
}

void ObjectStorage::answerGet(const httplib::Request& request, httplib::Response& response) const {
    StorageNames::ObjectName object;
    if (folder_.empty() || !StorageNames::parseObjectPath(request.matches[1].str(), &object) ||
        !MediaReplies::serveFile(request, response, pathOf(object), contentTypeOf(object.name)))
        refuse(response, CloudStorageCode::kNotFound, "no such object", "NotFound");
}
