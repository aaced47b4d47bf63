// 64 MiB from a file to the local API server on loopback, by the two routes
// an upload takes, each beside plain libcurl sending the same bytes to the
// same server:
//   - a cloud storage put (the storage client: URL session, network thread,
//     main run loop) beside a libcurl easy PUT of the file with the same
//     header fields to the same object;
//   - the data centre's multipart POST to "/UploadVideo" (the API client:
//     signed request, multipart body streamed from the file) beside a libcurl
//     easy multipart POST (curl_mime) of the same fields and parts with the
//     same signature cookie.
// And a draft published whole by the app's upload task, on each route: the
// prepare, both puts and the finish report on the cloud route, the one
// multipart POST on the direct one, each until the task tells the outcome;
// beside the same plain libcurl sends as above. The video is a real clip
// padded to 64 MiB with a "free" box, so the server takes it as a video.
//
// The server runs in a child process with a storage folder of its own, so
// the CPU figures are the client's alone. It streams every body to disk, as
// it does for the app; the multipart uploads carry no account and are
// refused once read (the server's work is the same for both sides).
//
// The table shows time ratios; the goal of at least 0.9 of libcurl's
// throughput is a time ratio of at most 1/0.9.
//
//   bench_UploadBench [--rounds=N]   (time per iteration = one 64 MiB upload)
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "BenchRatio.h"
#include "BuildPaths.h"
#include "CGImage.h"
#include "CloudStorageClient.h"
#include "CloudStoragePutRequest.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVCookieFileRequestBuilder.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DevServer.h"
#include "ImageCodec.h"
#include "NSFileManager.h"
#include "NSNotificationCenter.h"
#include "NSRunLoop.h"
#include "ObjectStorage.h"
#include "ProcessMemory.h"
#include "PropertyList.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "ServerProcess.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "StorageSignatures.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"

namespace {

constexpr std::uint64_t kUploadBytes = 64ull << 20;
constexpr const char* kStorageKey = "bench storage key";
constexpr double kFarExpiry = 4102444800;  // 2100
const StorageNames::ObjectName kObject{"videos", "bench", "upload.mp4"};

struct Files {
    std::filesystem::path folder;
    std::string video;
    std::string cover;
};
Files files;
std::string baseURL;
std::string putSignature;

// The local server with `uploads` as its storage folder (port 0 when it
// cannot start), until the benchmark is done.
void serveUploads(const std::string& uploads, const ServerProcess::Listening& listening) {
    auto table = PropertyList::readFile(BuildPaths::sourceDir() + "/Resources/RequestConfig.plist");
    if (!table) return listening(0);
    DevServer::Options options;
    options.requestConfig = *table;
    options.signSalt = Settings::sharedSettings()->stringForKey(SettingsKey::requestSignSalt);
    options.fixturesFolder = BuildPaths::sourceDir() + "/tools/devserver/fixtures";
    options.publishing = {uploads, kStorageKey, false, 1 << 30};
    DevServer server(options);
    listening(server.start() ? server.port() : 0);
    server.stop();
}

// A short real clip padded with a "free" box of random bytes to 64 MiB,
// and a JPEG cover.
bool makeFiles() {
    char folder[] = "/tmp/quavel-upload-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    files.folder = folder;
    files.video = (files.folder / "video.mp4").string();
    files.cover = (files.folder / "cover.jpg").string();
    SampleMediaOptions clip;
    clip.width = 96;
    clip.height = 160;
    clip.durationSeconds = 2;
    clip.framesPerSecond = 10;
    const std::string sample = (files.folder / "sample.mp4").string();
    if (!SampleMedia::write(sample, clip, nullptr)) return false;
    std::ifstream sampleFile(sample, std::ios::binary);
    const std::string sampleBytes((std::istreambuf_iterator<char>(sampleFile)), std::istreambuf_iterator<char>());
    const std::uint64_t box = kUploadBytes - sampleBytes.size();
    std::ofstream video(files.video, std::ios::binary);
    video << sampleBytes;
    const unsigned char header[8] = {static_cast<unsigned char>(box >> 24), static_cast<unsigned char>(box >> 16),
                                     static_cast<unsigned char>(box >> 8), static_cast<unsigned char>(box), 'f', 'r',
                                     'e', 'e'};
    video.write(reinterpret_cast<const char*>(header), sizeof header);
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 17);
    for (std::uint64_t left = box - sizeof header; left > 0;) {
        for (auto& word : block) word = random();
        const std::uint64_t size = std::min<std::uint64_t>(left, block.size() * sizeof block[0]);
        video.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(size));
        left -= size;
    }
    auto picture = CGImage::createByWriting(96, 160, [](std::uint8_t* pixels, int bytesPerRow) {
        for (int row = 0; row < 160; ++row)
            for (int column = 0; column < 96 * 4; ++column) pixels[row * bytesPerRow + column] = 0x80;
    });
    const auto jpeg = ImageCodec::encodeJPEG(*picture, 0.8);
    std::ofstream cover(files.cover, std::ios::binary);
    cover.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    return video.good() && cover.good();
}

// --- the cloud put ----------------------------------------------------------

bool throughTheStorageClient() {
    static auto client = [] {
        auto made = CloudStorageClient::create(ObjectStorage::kAppId, ObjectStorage::kRegion);
        return made;
    }();
    bool stored = false;
    auto& loop = NSRunLoop::mainRunLoop();
    client->setCompletionHandler([&](const CloudStorageResponse& response, const Json&) {
        stored = response.succeeded();
        loop.stop();
    });
    auto task = CloudStoragePutTask::create();
    task->sign = putSignature;
    task->filePath = files.video;
    task->fileName = kObject.name;
    task->bucket = kObject.bucket;
    task->directory = kObject.directory;
    client->putObject(task);
    loop.run();
    return stored;
}

size_t keep(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

bool throughPlainCurlPut() {
    static CURL* handle = curl_easy_init();
    static std::string body;
    static curl_slist* fields = [] {
        curl_slist* list = nullptr;
        list = curl_slist_append(list, ("Authorization: " + putSignature).c_str());
        list = curl_slist_append(list, (std::string(CloudStoragePutRequest::kAppIdField) + ": " + ObjectStorage::kAppId).c_str());
        list = curl_slist_append(list, (std::string(CloudStoragePutRequest::kRegionField) + ": " + ObjectStorage::kRegion).c_str());
        list = curl_slist_append(list, "Content-Type: application/octet-stream");
        list = curl_slist_append(list, "Expect:");
        return list;
    }();
    static const std::string url = CloudStoragePutRequest::objectURL(baseURL + "/cos", kObject.bucket, kObject.directory,
                                                                     kObject.name);
    std::FILE* file = std::fopen(files.video.c_str(), "rb");
    if (!file) return false;
    body.clear();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READDATA, file);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(kUploadBytes));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, fields);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    const bool sent = curl_easy_perform(handle) == CURLE_OK;
    std::fclose(file);
    return sent && Json::parse(body, nullptr, false).value("code", -1) == 0;
}

// --- the multipart POST ------------------------------------------------------

const Json kFields = {{"title", "bench"}, {"desc", "64 MiB"}, {"vtid", 11}, {"videoTimeLen", 10}, {"private", 0}};

bool throughTheApiClient() {
    auto video = ZUVUploadFile::create();
    video->fileUrl = NSURL::fileURLWithPath(files.video);
    video->uploadName = "video";
    video->fileName = "original.mp4";
    video->mimeType = "video/mp4";
    auto cover = ZUVUploadFile::create();
    cover->fileUrl = NSURL::fileURLWithPath(files.cover);
    cover->uploadName = "img";
    cover->fileName = "original.jpg";
    cover->mimeType = "image/jpeg";
    bool answered = false;
    auto& loop = NSRunLoop::mainRunLoop();
    ZUVBaseClient::create()->requestPostDataFromUrlFiles(
        BuildApiUrl("/UploadVideo"), kFields, std::vector<std::shared_ptr<ZUVUploadFile>>{video, cover},
        // The reply refuses the upload (no account) once the body is read:
        // a reply without a transfer error is the whole exchange.
        [&](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>& error) {
            answered = result && !error;
            loop.stop();
        });
    loop.run();
    return answered;
}

bool throughPlainCurlMultipart() {
    static CURL* handle = curl_easy_init();
    static std::string body;
    // The same signed URL and cookie as the client's.
    std::shared_ptr<NSError> error;
    auto signedRequest =
        ZUVCookieFileRequestBuilder::create()->requestWithMethod("POST", BuildApiUrl("/UploadVideo"), Json::object(), &error);
    if (!signedRequest) return false;
    curl_slist* fields = curl_slist_append(nullptr, ("Cookie: " + signedRequest->valueForHTTPHeaderField("Cookie").value_or("")).c_str());
    fields = curl_slist_append(fields, "Expect:");
    curl_mime* form = curl_mime_init(handle);
    for (const auto& [name, value] : kFields.items()) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, name.c_str());
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        curl_mime_data(part, text.c_str(), CURL_ZERO_TERMINATED);
    }
    for (const auto& [name, path, fileName, type] :
         {std::tuple{"video", files.video, "original.mp4", "video/mp4"},
          std::tuple{"img", files.cover, "original.jpg", "image/jpeg"}}) {
        curl_mimepart* part = curl_mime_addpart(form);
        curl_mime_name(part, name);
        curl_mime_filedata(part, path.c_str());
        curl_mime_filename(part, fileName);
        curl_mime_type(part, type);
    }
    body.clear();
    curl_easy_setopt(handle, CURLOPT_URL, signedRequest->url.absoluteString().c_str());
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, fields);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    const bool sent = curl_easy_perform(handle) == CURLE_OK;
    curl_mime_free(form);
    curl_slist_free_all(fields);
    return sent && Json::parse(body, nullptr, false).contains("errcode");
}

// --- the upload task -----------------------------------------------------------

int64_t signedInAccount = 0;

// A new account of the server, signed in on the client. The multipart
// figure above sends without an account, and the client signs out on the
// server's "not signed in": each draft signs in again, outside the timing.
bool signIn() {
    auto& loop = NSRunLoop::mainRunLoop();
    Json reply;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "LoginByToken", {{"token", ""}},
        [&](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (result && result->success) reply = result->dataOriginal();
            loop.stop();
        });
    loop.run();
    signedInAccount = reply.value("uid", int64_t{0});
    if (signedInAccount == 0) return false;
    ZUVLoginToken::setLoginToken(reply.value("token", ""), signedInAccount);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    auto myself = ZUVPersonInfo::create();
    myself->uid = signedInAccount;
    ZUVPersonInfo::setMyself(myself);
    return true;
}

// A draft of the files as the publish form makes it. A published draft's
// video file is deleted, so each draft has links of its own to the files.
std::shared_ptr<ZUVVideoDraftEntity> newDraft() {
    static int serial = 0;
    const std::string folder = ZUVFileService::getDocumentPathWithFileName("video");
    NSFileManager::createDirectoryAtPath(folder, true);
    const std::string name = folder + "/" + std::to_string(++serial);
    std::error_code error;
    std::filesystem::create_hard_link(files.video, name + ".mp4", error);
    std::filesystem::create_hard_link(files.cover, name + ".jpeg", error);
    if (error) return nullptr;
    auto part = [](const std::string& path, const char* field, const char* fileName, const char* type) {
        auto made = ZUVUploadFile::create();
        made->fileUrl = NSURL::fileURLWithPath(path);
        made->uploadName = field;
        made->fileName = fileName;
        made->mimeType = type;
        return made;
    };
    auto draft = ZUVVideoDraftEntity::create();
    draft->filesArr = {part(name + ".mp4", "video", "original.mp4", "video/mp4"),
                       part(name + ".jpeg", "img", "original.jpg", "image/jpeg")};
    draft->coverSize = static_cast<int64_t>(std::filesystem::file_size(files.cover, error));
    draft->parameterDic = {{"myuid", signedInAccount}, {"title", "bench"}, {"desc", "64 MiB"},
                           {"videoFileLen", std::to_string(kUploadBytes)}, {"videoTimeLen", "2"},
                           {"vtid", 11}, {"width", "96"}, {"height", "160"}, {"uploadFlag", 1},
                           {"private", false}};
    return draft;
}

bool throughTheUploadTask(bool cloud) {
    ZUVDataManager::sharedDataManager()->setCosUpload(cloud);
    auto draft = newDraft();
    auto task = ZUVUploadTask::sharedInstance();
    if (!draft) return false;
    bool published = false;
    auto& loop = NSRunLoop::mainRunLoop();
    int observer = 0;
    NSNotificationCenter::defaultCenter()->addObserver(
        &observer, ZUVUploadTask::kUploadNotification, [&](const std::shared_ptr<NSNotification>& notification) {
            const auto outcome = notification->userInfo().find("success");
            if (outcome == notification->userInfo().end()) return;
            published = outcome->second.toJson() == true;
            loop.stop();
        });
    if (task->uploadDraft(draft)) loop.run();
    NSNotificationCenter::defaultCenter()->removeObserver(&observer);
    return published && task->videoInfo();
}

}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::keepFreedMemory();  // as the app does
    const std::string home = Sandbox::makeTemporaryHome();
    Sandbox::setHome(home);
    if (!makeFiles()) {
        std::fprintf(stderr, "the files to upload cannot be written\n");
        return 1;
    }
    int status = 1;
    {
        const std::string uploads = (files.folder / "uploads").string();
        ServerProcess server([&](const ServerProcess::Listening& listening) { serveUploads(uploads, listening); });
        if (server.port() == 0) {
            std::fprintf(stderr, "the local server did not start\n");
        } else {
            baseURL = "http://127.0.0.1:" + std::to_string(server.port());
            auto settings = Settings::sharedSettings();
            settings->setOverride(SettingsKey::apiBaseProduction, baseURL + "/qvapi");
            settings->setOverride(SettingsKey::apiBaseTest, baseURL + "/qvapi");
            settings->setOverride(SettingsKey::cloudStorageEndpoint, baseURL + "/cos");
            putSignature = StorageSignatures::issue(kStorageKey, kObject, kUploadBytes, kFarExpiry);
            curl_global_init(CURL_GLOBAL_DEFAULT);
            NSRunLoop::mainRunLoop().bindToCurrentThread();
            registerViedoClasses();
            registerResultTransforms();

            const double goal = 1 / 0.9;
            BenchRatio::add({.figure = "64 MiB cloud put, client / libcurl",
                             .measured = {.work = throughTheStorageClient},
                             .baseline = {.work = throughPlainCurlPut},
                             .goal = goal});
            BenchRatio::add({.figure = "64 MiB multipart POST, client / libcurl",
                             .measured = {.work = throughTheApiClient},
                             .baseline = {.work = throughPlainCurlMultipart},
                             .goal = goal});
            BenchRatio::add({.figure = "64 MiB draft published, upload task cloud route / libcurl put",
                             .measured = {.work = [] { return throughTheUploadTask(true); }, .setUp = [] { signIn(); }},
                             .baseline = {.work = throughPlainCurlPut},
                             .goal = goal});
            BenchRatio::add({.figure = "64 MiB draft published, upload task direct route / libcurl POST",
                             .measured = {.work = [] { return throughTheUploadTask(false); }, .setUp = [] { signIn(); }},
                             .baseline = {.work = throughPlainCurlMultipart},
                             .goal = goal});
            status = BenchRatio::runAll(argc, argv, "UploadBench");
            SingletonRegistry::reset();  // closes the client's connections before the server stops
        }
    }
    // The drafts' links keep the 64 MiB alive: the home goes too.
    std::error_code ignored;
    std::filesystem::remove_all(files.folder, ignored);
    std::filesystem::remove_all(home, ignored);
    return status;
}
