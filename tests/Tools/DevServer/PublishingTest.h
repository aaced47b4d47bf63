#pragma once
// A local server that takes uploads (a storage folder and key of the
// test's own, the cloud storage endpoint pointed at it), with the files an
// upload sends: a short sample clip and a JPEG cover. Puts go through the
// real cloud storage client, API calls through the app's client.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CGImage.h"
#include "CloudStorageClient.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "DevServerTest.h"
#include "Digest.h"
#include "ImageCodec.h"
#include "JsonValue.h"
#include "SampleMedia.h"

class PublishingTest : public DevServerTest {
protected:
    static constexpr const char* kStorageKey = "test storage key";
    static constexpr const char* kWeMediaPhone = "13900000001";
    static constexpr int64_t kCategory = 11;  // the catalogue's first

    void SetUp() override {
        DevServerTest::SetUp();
        uploads = Sandbox::temporaryDirectory() + "/uploads";
        stateFile = Sandbox::temporaryDirectory() + "/server-state.json";
        startPublishingServer();
    }

    // The test's server options, with a we-media account and uploads taken.
    DevServer::Options serverOptions() const override {
        DevServer::Options options = DevServerTest::serverOptions();
        options.accounts.weMediaPhone = kWeMediaPhone;
        options.publishing = {uploads, kStorageKey, cosUpload, dailyLimit};
        return options;
    }

    // In place of the running server, one that takes uploads; on the port
    // the running one had when `samePort` (the client keeps its API address).
    void startPublishingServer(int64_t limit = 5, bool cloudRoute = false, bool samePort = false) {
        dailyLimit = limit;
        cosUpload = cloudRoute;
        startServer(samePort);
        setSetting(SettingsKey::cloudStorageEndpoint, server->webSiteBase() + "/cos");
    }

    // A 2-second clip of 96 x 160 pictures shown, stored turned as phones record.
    static std::string sampleVideo() {
        SampleMediaOptions options;
        options.width = 96;
        options.height = 160;
        options.rotation = 90;
        options.durationSeconds = 2;
        options.framesPerSecond = 10;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    std::string coverFile() {
        auto image = CGImage::createByWriting(32, 48, [](std::uint8_t* pixels, int bytesPerRow) {
            for (int row = 0; row < 48; ++row)
                for (int column = 0; column < 32 * 4; ++column) pixels[row * bytesPerRow + column] = 0x80;
        });
        const std::string path = Sandbox::temporaryDirectory() + "/cover.jpg";
        auto jpeg = ImageCodec::encodeJPEG(*image, 0.8);
        EXPECT_TRUE(NSFileManager::writeAtomically(path, jpeg));
        return path;
    }

    static int64_t fileSize(const std::string& path) {
        std::error_code error;
        return static_cast<int64_t>(std::filesystem::file_size(path, error));
    }

    // Each key's parameters with the signed-in account's token.
    Call callSigned(const std::string& key, Json parameters) {
        AddLoginToken(parameters);
        return callKey(key, std::move(parameters));
    }

    Call prepare(const std::string& video, const std::string& cover) {
        return callSigned("CosUploadVideoPrepare",
                          {{"img_size", fileSize(cover)}, {"video_size", std::to_string(fileSize(video))}});
    }

    // Puts a file with the prepare's grant of `kind` ("video" or "img").
    CloudStorageResponse put(const Json& grant, const std::string& kind, const std::string& path,
                             bool insertOnly = true, int64_t* bytesReported = nullptr) {
        auto client = CloudStorageClient::create(JsonValue::stringValue(grant["appid"]), grant.value("region", ""));
        CloudStorageResponse answer{-1000, "no completion", "", nullptr};
        int64_t reported = 0;
        client->setProgressHandler([&](int64_t sent, int64_t) { reported += sent; });
        auto task = CloudStoragePutTask::create();
        task->sign = grant.value(kind + "_auth", "");
        task->filePath = path;
        task->fileName = grant.value(kind + "_name", "");
        task->bucket = grant.value(kind + "_bucket", "");
        task->directory = grant.value(kind + "_dir", "");
        task->insertOnly = insertOnly;
        bool answered = false;
        client->setCompletionHandler([&](const CloudStorageResponse& response, const Json&) {
            answer = response;
            answered = true;
        });
        client->putObject(task);
        runUntil([&] { return answered; });
        if (bytesReported) *bytesReported = reported;
        return answer;
    }

    // The finish report of both files stored at these source URLs.
    Call finish(const std::string& videoURL, const std::string& coverURL, const std::string& video,
                const std::string& cover, Json extra = Json::object()) {
        Json parameters = {{"desc", "第一次上传"},
                           {"video_size", fileSize(video)},
                           {"video_duration", 2},
                           {"width", 96},
                           {"height", 160},
                           {"vtid", kCategory},
                           {"video_sha", *Digest::sha1HexOfFile(video)},
                           {"img_sha", *Digest::sha1HexOfFile(cover)},
                           {"uploadFlag", 1},
                           {"private", 0},
                           {"video_url", videoURL},
                           {"img_url", coverURL}};
        parameters.update(extra);
        return callSigned("UploadVideoFinish", parameters);
    }

    // The whole cloud route: prepare, both puts, finish. Answers the
    // finish's call.
    Call publishThroughTheCloud(const std::string& video, const std::string& cover, Json extra = Json::object()) {
        auto prepared = prepare(video, cover);
        EXPECT_TRUE(prepared.result->success) << prepared.result->errmsg;
        const Json grant = prepared.result->dataOriginal();
        auto storedVideo = put(grant, "video", video);
        auto storedCover = put(grant, "img", cover);
        EXPECT_TRUE(storedVideo.succeeded()) << storedVideo.message;
        EXPECT_TRUE(storedCover.succeeded()) << storedCover.message;
        return finish(storedVideo.sourceURL, storedCover.sourceURL, video, cover, std::move(extra));
    }

    // The direct route: one multipart POST of the fields and both files.
    Call publishDirectly(const std::string& path, Json fields, const std::string& video, const std::string& cover) {
        AddLoginToken(fields);
        auto videoPart = ZUVUploadFile::create();
        videoPart->fileUrl = NSURL::fileURLWithPath(video);
        videoPart->uploadName = "video";
        videoPart->fileName = "original.mp4";
        videoPart->mimeType = "video/mp4";
        auto coverPart = ZUVUploadFile::create();
        coverPart->fileUrl = NSURL::fileURLWithPath(cover);
        coverPart->uploadName = "img";
        coverPart->fileName = "original.jpg";
        coverPart->mimeType = "image/jpeg";
        auto call = std::make_shared<Call>();
        ZUVBaseClient::create()->requestPostDataFromUrlFiles(
            BuildApiUrl(path), fields, std::vector<std::shared_ptr<ZUVUploadFile>>{videoPart, coverPart},
            [call, record = call->completion()](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                 const std::shared_ptr<NSError>& error) {
                record(exchanged, result, error);
            });
        // The server hashes and probes the stored video before it answers.
        runUntil([&] { return call->completions > 0; });
        EXPECT_EQ(call->completions, 1);
        if (!call->result) call->result = ZUVResult::create();
        return *call;
    }

    // The ids of a list reply's videos, in order.
    static std::vector<int64_t> vidsOf(const Json& list) {
        std::vector<int64_t> vids;
        if (list.is_array())
            for (const Json& video : list) vids.push_back(video.value("vid", int64_t{0}));
        return vids;
    }

    std::string uploads;
    int64_t dailyLimit = 5;
    bool cosUpload = false;
};
