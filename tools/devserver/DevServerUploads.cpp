// The server's upload routes: the cloud object storage at "/cos" and the
// direct multipart uploads, whose bodies are read as they arrive rather
// than gathered in memory, and the published videos' media.
#include <httplib.h>

#include "Clock.h"
#include "DevServer.h"
#include "DevServerReplies.h"
#include "JsonValue.h"
#include "MediaReplies.h"
#include "MultipartUploadForm.h"

namespace {

constexpr const char* kDirectUploadPattern = R"(/qvapi/(UploadVideo|UploadWemediaVideo))";

}  // namespace

void DevServer::addUploadRoutes() {
    publishing_->storage().addRoutes(*server_, webSiteBase());
    // Content-reading routes come before the API's plain ones, which would
    // read the whole body into memory first.
    server_->Post(kDirectUploadPattern, [this](const httplib::Request& request, httplib::Response& response,
                                               const httplib::ContentReader& contentReader) {
        answerDirectUpload(request, response, contentReader, request.matches[1].str() == "UploadWemediaVideo");
    });
}

void DevServer::answerDirectUpload(const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& contentReader, bool weMediaPath) {
    // Signed over its URL alone, as every multipart upload.
    std::optional<std::string> cookie;
    if (request.has_header("Cookie")) cookie = request.get_header_value("Cookie");
    const double now = Clock::wallTime();
    const SignatureVerdict verdict = signatureCheck_.verify(request.target, cookie, std::nullopt, now);
    {
        std::lock_guard lock(callsMutex_);
        apiCalls_.push_back({request.method, request.path, verdict == SignatureVerdict::Accepted});
    }
    // The body is read in any case, so the client hears the answer; it is
    // kept only for a signed request while uploads are taken.
    MultipartUploadForm form(publishing_->directFolder());
    const bool taken = verdict == SignatureVerdict::Accepted && !publishing_->options().folder.empty();
    const bool whole = taken ? form.read(request, contentReader) : MultipartUploadForm::discard(request, contentReader);
    Json reply;
    switch (verdict) {
        case SignatureVerdict::Missing: reply = DevServerReplies::signatureRefused("缺少请求签名"); break;
        case SignatureVerdict::Mismatch: reply = DevServerReplies::signatureRefused("请求签名错误"); break;
        case SignatureVerdict::ClockSkew: reply = DevServerReplies::clockSkew(now); break;
        case SignatureVerdict::Accepted:
            if (!whole) {
                reply = {{"errcode", PublishingCodes::kBadRequest}, {"errmsg", "上传的内容不完整或太大"}};
                break;
            }
            const int64_t viewer =
                tokenSessions_.accountOf(JsonValue::stringValue(JsonValue::member(form.fields(), "token")));
            std::lock_guard lock(catalogueMutex_);
            reply = publishing_->publishDirect(ReplyContext{form.fields(), viewer, now, catalogue_, *links_},
                                               weMediaPath, form.video(), form.cover());
            break;
    }
    if (reply.is_object() && !reply.contains("time")) reply["time"] = static_cast<int64_t>(now);
    response.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
    keepState();
}

bool DevServer::servePublishedMedia(int64_t vid, bool cover, const httplib::Request& request,
                                    httplib::Response& response) {
    std::string path;
    const bool published = withCatalogue([&](const Catalogue& catalogue) {
        const CatalogueVideo* video = catalogue.video(vid);
        if (!video || !video->upload) return false;
        path = cover ? video->upload->coverFile : video->upload->videoFile;
        return true;
    });
    if (published && !MediaReplies::serveFile(request, response, path, cover ? "image/jpeg" : "video/mp4"))
        response.status = 404;
    return published;
}
