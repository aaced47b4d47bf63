// Publishing a video against the local server, by the cloud storage route
// and the direct one, through the app's own clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "PublishingTest.h"
#include "URLSession.h"

namespace {

// Adds the reading side to the publishing fixture. The three list readers go through callSigned,
// so each answers as whichever account is signed in at that moment; a test changes the viewer by
// signing in again. A plain fetch carries no account at all.
class PublishingEndToEndTest : public PublishingTest {
protected:
    // Signs `phone` in with the development password; answers the reply's data.
    Json signInPhone(const std::string& phone) {
        auto login = callKey("LoginByPhone", {{"phone", phone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        EXPECT_TRUE(login.result->success) << login.result->errmsg;
        const Json data = login.result->dataOriginal();
        // callKey only returns the reply, so the session is stored by hand here. Without it the
        // signed calls that follow would still run as the account signed in before.
        ZUVLoginToken::setLoginToken(data.value("token", ""), data.value("uid", int64_t{0}));
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        return data;
    }

    std::vector<int64_t> categoryPage() {
        return vidsOf(callSigned("GetRandomVideoListOfType", {{"vtid", kCategory}, {"firstTime", 0}})
                          .result->dataOriginal());
    }
    // `uid` is the account asked about, not the one asking: the token is still that of the
    // signed-in account. The two differ when a test looks at one account's videos through
    // another's eyes.
    std::vector<int64_t> videosOfUser(int64_t uid) {
        return vidsOf(callSigned("GetVideosForUser", {{"uid", uid}, {"from", 0}, {"cnt", 20}}).result->dataOriginal());
    }
    std::vector<int64_t> newestVideos() {
        return vidsOf(callSigned("GetTodayRecommend", {{"from", 0}, {"cnt", 20}}).result->dataOriginal());
    }

    // An empty `range` sends no Range header and so asks for the whole file. `url` has to parse,
    // as the result is dereferenced at once.
    static SynchronousReply fetch(const std::string& url, const std::string& range = {}) {
        URLRequest request(*NSURL::URLWithString(url));
        request.timeoutInterval = 10;
        if (!range.empty()) request.setValueForHTTPHeaderField(range, "Range");
        return URLSession::shared()->sendSynchronousRequest(request);
    }
};

TEST_F(PublishingEndToEndTest, TheCloudRouteAddsAVideoThatLeadsItsListsAndPlaysFromTheServer) {
    const int64_t account = signInNewAccount();
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    auto finished = publishThroughTheCloud(video, cover);
    ASSERT_TRUE(finished.result->success) << finished.result->errmsg;
    const Json published = finished.result->dataOriginal();
    const int64_t vid = published.value("vid", int64_t{0});
    EXPECT_GE(vid, VideoPublishing::kFirstVid);
    EXPECT_EQ(published["uid"], account);
    EXPECT_EQ(published["des"], "第一次上传");
    // The file's own facts, not the report's: 2 s, shown upright.
    EXPECT_EQ(published["timelen"], 2);
    // The sample is stored turned by 90 degrees, so reading its stored size without the rotation
    // would give 160 x 96.
    EXPECT_EQ(published["width"], 96);
    EXPECT_EQ(published["height"], 160);
    EXPECT_EQ(published["privateFlag"], 0);

    EXPECT_EQ(categoryPage().front(), vid);
    EXPECT_EQ(videosOfUser(account).front(), vid);
    EXPECT_EQ(newestVideos().front(), vid);

    // Both ends of a byte range count, so 0-99 is 100 bytes. That is why the status is 206 and the
    // body is compared with the file's first 100 bytes.
    auto played = fetch(published.value("mp4Url", ""), "bytes=0-99");
    ASSERT_TRUE(played.response);
    EXPECT_EQ(played.response->statusCode, 206);
    EXPECT_EQ(played.data, NSFileManager::stringContentsAtPath(video)->substr(0, 100));
    auto picture = fetch(published.value("imgUrl", ""));
    ASSERT_TRUE(picture.response);
    EXPECT_EQ(picture.data, *NSFileManager::stringContentsAtPath(cover));
}

TEST_F(PublishingEndToEndTest, TheFinishReportIsCheckedAgainstWhatWasStored) {
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    const int64_t owner = signInNewAccount();
    auto prepared = prepare(video, cover);
    const Json grant = prepared.result->dataOriginal();
    const std::string videoURL = put(grant, "video", video).sourceURL;
    const std::string coverURL = put(grant, "img", cover).sourceURL;

    // `extra` overwrites the true img_sha inside finish; everything else in the report stays
    // correct, which leaves the digest as the one reason to refuse.
    auto wrongDigest = finish(videoURL, coverURL, video, cover, {{"img_sha", Digest::sha1Hex("other")}});
    EXPECT_EQ(wrongDigest.result->errcode, PublishingCodes::kDigestMismatch);
    // Files and URLs are swapped together, so each digest still matches the bytes stored at its
    // URL. The refusal therefore comes from a cover standing in the video's place, not from a
    // digest mismatch.
    auto swapped = finish(coverURL, videoURL, cover, video);
    EXPECT_EQ(swapped.result->errcode, PublishingCodes::kBadRequest);
    // 999 replaces kCategory (11) in an otherwise correct report.
    auto noCategory = finish(videoURL, coverURL, video, cover, {{"vtid", 999}});
    EXPECT_EQ(noCategory.result->errcode, PublishingCodes::kBadRequest);

    // Another account cannot publish these files as its own.
    const int64_t stranger = signInNewAccount();
    // The same correct report as the owner could send; only the token differs.
    auto taken = finish(videoURL, coverURL, video, cover);
    EXPECT_EQ(taken.result->errcode, PublishingCodes::kBadRequest);
    // Asked while the stranger is signed in, which still proves the point: the reports say private
    // 0, so a video published by mistake would be visible to others.
    EXPECT_TRUE(videosOfUser(owner).empty());

    // Bytes that are no video are refused as content.
    const std::string notVideo = Sandbox::temporaryDirectory() + "/not-a-video.mp4";
    ASSERT_TRUE(NSFileManager::writeAtomically(notVideo, std::string(4096, 'v')));
    // The stranger is still signed in, so this grant and the finish below belong to the same
    // account. The digests are taken from the real file, which leaves its content as the ground
    // for refusal.
    auto refusedGrant = prepare(notVideo, cover).result->dataOriginal();
    // C++ does not fix which of the two puts runs first. Either order works, since put waits for
    // its own answer and uses only the grant's entries for its kind.
    auto refused = finish(put(refusedGrant, "video", notVideo).sourceURL, put(refusedGrant, "img", cover).sourceURL,
                          notVideo, cover);
    EXPECT_EQ(refused.result->errcode, PublishingCodes::kRefusedContent);
    EXPECT_TRUE(videosOfUser(stranger).empty());
}

TEST_F(PublishingEndToEndTest, AFinishSentAgainAnswersTheSameVideo) {
    const int64_t account = signInNewAccount();
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    const Json grant = prepare(video, cover).result->dataOriginal();
    const std::string videoURL = put(grant, "video", video).sourceURL;
    const std::string coverURL = put(grant, "img", cover).sourceURL;
    auto first = finish(videoURL, coverURL, video, cover);
    // No file is put again: the repeated report names the same stored files and has to find the
    // video made by the first.
    auto second = finish(videoURL, coverURL, video, cover);
    ASSERT_TRUE(first.result->success && second.result->success);
    EXPECT_EQ(first.result->dataOriginal()["vid"], second.result->dataOriginal()["vid"]);
    EXPECT_EQ(videosOfUser(account).size(), 1u);

    // Also when the server restarted in between (the same state file and
    // uploads folder): its grants are gone, the published video is not.
    startPublishingServer(dailyLimit, cosUpload, true);
    auto afterRestart = finish(videoURL, coverURL, video, cover);
    ASSERT_TRUE(afterRestart.result->success) << afterRestart.result->errmsg;
    EXPECT_EQ(afterRestart.result->dataOriginal()["vid"], first.result->dataOriginal()["vid"]);
    EXPECT_EQ(videosOfUser(account).size(), 1u);
}

TEST_F(PublishingEndToEndTest, TheDirectRouteTakesTheFormsFieldsAndParts) {
    const int64_t account = signInNewAccount();
    const std::string video = sampleVideo();
    // The form claims 99 seconds for a 2-second clip, so the timelen check below can tell which of
    // the two the server believed.
    auto posted = publishDirectly("/UploadVideo",
                                  {{"myuid", account}, {"title", "标题"}, {"desc", "描述"}, {"vtid", kCategory},
                                   {"videoFileLen", std::to_string(fileSize(video))}, {"videoTimeLen", 99},
                                   {"uploadFlag", 2}, {"private", 0}},
                                  video, coverFile());
    ASSERT_TRUE(posted.success);
    ASSERT_TRUE(posted.result->success) << posted.result->errmsg;
    const Json published = posted.result->dataOriginal();
    EXPECT_EQ(published["descriptionOP"], "标题");
    EXPECT_EQ(published["des"], "描述");
    EXPECT_EQ(published["timelen"], 2) << "the file's duration, not the form's";
    // These two checks come before categoryPage, whose own request would become the last recorded
    // call.
    EXPECT_TRUE(server->apiCalls().back().signatureAccepted);
    EXPECT_EQ(server->apiCalls().back().path, "/qvapi/UploadVideo");
    EXPECT_EQ(categoryPage().front(), published["vid"]);

    // A form without its files publishes nothing.
    auto call = std::make_shared<Call>();
    Json fields = {{"vtid", kCategory}};
    AddLoginToken(fields);
    // Posted by hand because publishDirectly attaches both files every time. The single part is
    // named "other", neither "video" nor "img", while category and token are good, so only the
    // missing files can cause the refusal.
    ZUVBaseClient::create()->requestPostDataFromUrlFiles(
        BuildApiUrl("/UploadVideo"), fields,
        std::vector<std::shared_ptr<ZUVUploadFile>>{ZUVUploadFile::create({'x'}, "other", "a.txt", "text/plain")},
        call->completion());
    runUntilIdle();
    ASSERT_TRUE(call->result);
    EXPECT_EQ(call->result->errcode, PublishingCodes::kBadRequest);
    // The one video is from the successful post above.
    EXPECT_EQ(videosOfUser(account).size(), 1u);
}

TEST_F(PublishingEndToEndTest, PublishedVideosOutliveARestartOfTheServer) {
    const int64_t account = signInNewAccount();
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    // The order matters below: the public video goes first and the private one second, so the
    // newest-first list reads hidden, shared.
    auto cloud = publishThroughTheCloud(video, cover);
    ASSERT_TRUE(cloud.result->success) << cloud.result->errmsg;
    auto direct = publishDirectly("/UploadVideo",
                                  {{"myuid", account}, {"title", "私密"}, {"vtid", kCategory},
                                   {"videoFileLen", std::to_string(fileSize(video))}, {"private", 1}},
                                  video, cover);
    ASSERT_TRUE(direct.result && direct.result->success);
    const int64_t shared = cloud.result->dataOriginal().value("vid", int64_t{0});
    const int64_t hidden = direct.result->dataOriginal().value("vid", int64_t{0});

    startPublishingServer(5, false, true);  // the same state file and uploads folder
    // The uploader is signed in, so the private video is listed too. This is an ASSERT because the
    // element at index 1, the shared video, is read next.
    ASSERT_EQ(videosOfUser(account), (std::vector<int64_t>{hidden, shared}));
    EXPECT_EQ(categoryPage().front(), shared) << "the private one stays out of its category";
    const Json played = callSigned("GetVideosForUser", {{"uid", account}, {"from", 0}, {"cnt", 20}})
                            .result->dataOriginal()[1];
    EXPECT_EQ(played["timelen"], 2);
    auto picture = fetch(played.value("imgUrl", ""));
    ASSERT_TRUE(picture.response);
    EXPECT_EQ(picture.data, *NSFileManager::stringContentsAtPath(cover));

    // Files gone from the uploads folder take their videos with them.
    std::filesystem::remove_all(uploads);
    // The state file is still there, but an entry whose files are missing is not listed after the
    // start.
    startPublishingServer(5, false, true);
    EXPECT_TRUE(videosOfUser(account).empty());
}

TEST_F(PublishingEndToEndTest, APrivateVideoIsListedOnlyForItsUploader) {
    const int64_t uploader = signInNewAccount();
    auto posted = publishDirectly("/UploadVideo", {{"title", "私密"}, {"vtid", kCategory}, {"private", 1}},
                                  sampleVideo(), coverFile());
    ASSERT_TRUE(posted.result->success) << posted.result->errmsg;
    const int64_t vid = posted.result->dataOriginal().value("vid", int64_t{0});
    EXPECT_EQ(posted.result->dataOriginal()["privateFlag"], 1);
    EXPECT_EQ(videosOfUser(uploader), std::vector<int64_t>{vid});
    // Searches the whole list instead of its front, since a private video must not appear at any
    // position.
    auto inLists = [&](const std::vector<int64_t>& vids) { return std::count(vids.begin(), vids.end(), vid) > 0; };
    EXPECT_FALSE(inLists(categoryPage()));
    EXPECT_FALSE(inLists(newestVideos()));

    // Changes only the viewer; the next line asks for the same uid that listed the video a moment
    // ago.
    signInNewAccount();
    EXPECT_TRUE(videosOfUser(uploader).empty());
}

TEST_F(PublishingEndToEndTest, TheDailyLimitRefusesBothRoutes) {
    // This restart does not keep the port, so it has to come before the sign-in makes the first
    // API call.
    startPublishingServer(1);
    signInNewAccount();
    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    ASSERT_TRUE(publishDirectly("/UploadVideo", {{"vtid", kCategory}}, video, cover).result->success);

    // The direct upload used up the limit of 1. The cloud route is refused already at prepare,
    // before any file is sent, and both routes count against the same limit.
    EXPECT_EQ(prepare(video, cover).result->errcode, PublishingCodes::kDailyLimit);
    EXPECT_EQ(publishDirectly("/UploadVideo", {{"vtid", kCategory}}, video, cover).result->errcode,
              PublishingCodes::kDailyLimit);
    // The next day the account may publish again.
    advance(86400);
    EXPECT_TRUE(prepare(video, cover).result->success);
}

TEST_F(PublishingEndToEndTest, TheWeMediaAccountPublishesIntoAProgrammeByEitherRoute) {
    const Json weMedia = signInPhone(kWeMediaPhone);
    EXPECT_EQ(weMedia["wemediaFlag"], 1);
    // Uses callKey with the token written out, as the app's launch login does, instead of the
    // sign-in by phone.
    auto relaunch = callKey("LoginByToken", {{"token", weMedia.value("token", "")}});
    EXPECT_EQ(relaunch.result->dataOriginal()["wemediaFlag"], 1) << "the launch login says so too";
    EXPECT_EQ(relaunch.result->dataOriginal()["cosUpload"], 0) << "the direct route unless asked otherwise";

    const std::string video = sampleVideo();
    const std::string cover = coverFile();
    auto direct = publishDirectly("/UploadWemediaVideo", {{"programid", 7}, {"title", "节目"}}, video, cover);
    ASSERT_TRUE(direct.result->success) << direct.result->errmsg;
    // finish fills in vtid 11 by default; the null overwrites it, so the report names programme 7
    // and no category.
    auto cloud = publishThroughTheCloud(video, cover, {{"programid", 7}, {"vtid", nullptr}});
    ASSERT_TRUE(cloud.result->success) << cloud.result->errmsg;
    const int64_t uid = weMedia.value("uid", int64_t{0});
    EXPECT_EQ(videosOfUser(uid).size(), 2u);
    // The programme is read from the server's own catalogue, under withCatalogue, for the video of
    // the direct route.
    const int64_t inProgramme = server->withCatalogue([&](const Catalogue& catalogue) {
        return catalogue.video(direct.result->dataOriginal().value("vid", int64_t{0}))->programme;
    });
    EXPECT_EQ(inProgramme, 7);

    // Anybody else is no we-media account.
    signInPhone(kDevPhone);
    EXPECT_EQ(publishDirectly("/UploadWemediaVideo", {{"programid", 7}}, video, cover).result->errcode,
              PublishingCodes::kBadRequest);
}

TEST_F(PublishingEndToEndTest, TheLaunchConfigurationTellsTheRoute) {
    // The app keeps the first API address it used, so the server is
    // replaced before the first call.
    startPublishingServer(5, true);
    // An empty token signs nobody in, yet the call succeeds and carries the route: 1 here, against
    // the 0 a server started with the defaults answers.
    auto launched = callKey("LoginByToken", {{"token", ""}});
    ASSERT_TRUE(launched.result->success) << launched.result->errmsg;
    EXPECT_EQ(launched.result->dataOriginal()["cosUpload"], 1);
}

}  // namespace
