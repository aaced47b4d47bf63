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
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "BuildPaths.h"
#include "CloudStorageClient.h"
#include "CloudStoragePutRequest.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVCookieFileRequestBuilder.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DevServer.h"
#include "NSRunLoop.h"
#include "ObjectStorage.h"
#include "PropertyList.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "StorageSignatures.h"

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

// The server in a child process, made before this process starts any
// thread. It answers until the parent closes the pipe between them.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& uploads) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            serve(uploads, toChild[0], toParent[1]);
        }
        close(toChild[0]);
        close(toParent[1]);
        control_ = toChild[1];
        if (read(toParent[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(toParent[0]);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        close(control_);
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    [[noreturn]] static void serve(const std::string& uploads, int fromParent, int toParent) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int port = 0;
        auto table = PropertyList::readFile(BuildPaths::sourceDir() + "/Resources/RequestConfig.plist");
        std::unique_ptr<DevServer> server;
        if (table) {
            DevServer::Options options;
            options.requestConfig = *table;
            options.signSalt = Settings::sharedSettings()->stringForKey(SettingsKey::requestSignSalt);
            options.fixturesFolder = BuildPaths::sourceDir() + "/tools/devserver/fixtures";
            options.publishing = {uploads, kStorageKey, false, 1 << 30};
            server = std::make_unique<DevServer>(options);
            if (server->start()) port = server->port();
        }
        if (write(toParent, &port, sizeof port) != sizeof port) _exit(1);
        char ignored;
        while (read(fromParent, &ignored, 1) > 0) {
        }
        if (server) server->stop();
        _exit(0);
    }

    pid_t pid_ = -1;
    int control_ = -1;
    int port_ = 0;
};

bool makeFiles() {
    char folder[] = "/tmp/quavel-upload-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    files.folder = folder;
    files.video = (files.folder / "video.mp4").string();
    files.cover = (files.folder / "cover.jpg").string();
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 17);
    std::ofstream video(files.video, std::ios::binary);
    for (std::uint64_t written = 0; written < kUploadBytes; written += block.size() * sizeof block[0]) {
        for (auto& word : block) word = random();
        video.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    std::ofstream cover(files.cover, std::ios::binary);
    cover << std::string(2048, 'c');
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

}  // namespace

int main(int argc, char** argv) {
    if (!makeFiles()) {
        std::fprintf(stderr, "the files to upload cannot be written\n");
        return 1;
    }
    int status = 1;
    {
        ServerProcess server((files.folder / "uploads").string());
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

            const double goal = 1 / 0.9;
            BenchRatio::add({.figure = "64 MiB cloud put, client / libcurl",
                             .measured = {.work = throughTheStorageClient},
                             .baseline = {.work = throughPlainCurlPut},
                             .goal = goal});
            BenchRatio::add({.figure = "64 MiB multipart POST, client / libcurl",
                             .measured = {.work = throughTheApiClient},
                             .baseline = {.work = throughPlainCurlMultipart},
                             .goal = goal});
            status = BenchRatio::runAll(argc, argv, "UploadBench");
            SingletonRegistry::reset();  // closes the client's connections before the server stops
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(files.folder, ignored);
    return status;
}
