/*
 * Shares a sample link through the SocialPlatform singleton and compares what the callback reports
 * with what the platform records. The sharing tests go through one helper, which starts a share,
 * runs the loop until idle and returns the reports gathered by then, so an answer that never comes
 * shows up as an empty list. Settings, setters and scripted answers all act on the shared
 * singleton, so within a test their order decides each result. The builder and log line tests look
 * at the parameters alone and share nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "DispatchQueue.h"
#include "QuavelTest.h"
#include "SocialPlatform.h"
#include "SocialSettings.h"

namespace {

class SocialShareTest : public QuavelTest {
protected:
    struct Report {
        int64_t state = -1;
        std::optional<SocialPlatform::ContentEntity> entity;
        std::shared_ptr<NSError> error;
        bool onMainThread = false;
    };

    // Shares to `platform` and collects every report.
    std::vector<Report> share(int64_t platform, SocialShareParameters parameters, bool* reportedAtOnce = nullptr) {
        // The list is shared with the callback, which may run after this function has returned or,
        // for an unanswered share, not at all. A reference to a local vector could dangle.
        auto reports = std::make_shared<std::vector<Report>>();
        SocialPlatform::shared()->share(platform, std::move(parameters),
                                        [reports](int64_t state, const Json&,
                                                  const std::optional<SocialPlatform::ContentEntity>& entity,
                                                  const std::shared_ptr<NSError>& error) {
                                            // isMainThread() is asked inside the callback, so it
                                            // describes the thread of delivery and not the one
                                            // that reads the report later.
                                            reports->push_back({state, entity, error, isMainThread()});
                                        });
        // This is read before the loop turns, so a report already in the list must have come from
        // within share() itself.
        if (reportedAtOnce) *reportedAtOnce = !reports->empty();
        runUntilIdle();
        return *reports;
    }

    static SocialShareParameters wechatLink() {
        return SocialShareBuilder::wechat("分享自 @“小明”的Quavel", "【Quavel】猫", "http://x/sharepage/share.html?vid=1&cid=0&ver=1&sum=abc",
                                          {nullptr, "http://x/cover.jpg"}, SocialContentTypeVideo,
                                          SocialSharePlatformWechatSession);
    }
};

TEST_F(SocialShareTest, InstalledAppsComeFromTheSettingsUnlessTheTestSetsThem) {
    auto social = SocialPlatform::shared();
    EXPECT_FALSE(social->isWXAppInstalled());
    EXPECT_FALSE(social->isQQInstalled());

    // The same instance is asked before and after each change, so the installed apps must be
    // looked up from the current setting at each question and not remembered from the first.
    setSetting(SettingsKey::socialInstalledApps, Json::array({"QQ"}));
    EXPECT_FALSE(social->isWXAppInstalled());
    EXPECT_TRUE(social->isQQInstalled());
    setSetting(SettingsKey::socialInstalledApps, Json::array({"WeChat", "QQ"}));
    EXPECT_TRUE(social->isWXAppInstalled());
    setSetting(SettingsKey::socialInstalledApps, "WeChat");  // not a list: nothing installed
    EXPECT_FALSE(social->isWXAppInstalled());

    // The setting is still the plain string, under which WeChat counted as missing, so the true
    // below can come only from the setter.
    social->setWXAppInstalled(true);
    social->setQQInstalled(false);
    EXPECT_TRUE(social->isWXAppInstalled());
    EXPECT_FALSE(social->isQQInstalled());
}

TEST_F(SocialShareTest, ABuilderSetsOnlyItsPlatformsFields) {
    // Weibo gets its picture in the image field and not as a thumbnail. The link stays part of the
    // text, which is why url is expected empty.
    auto weibo = SocialShareBuilder::sinaWeibo("text http://x", {nullptr, "http://x/cover.jpg"}, 0, 0, "",
                                               SocialContentTypeImage);
    EXPECT_EQ(weibo.platform, SocialSharePlatformSinaWeibo);
    EXPECT_EQ(weibo.contentType, 2);
    EXPECT_TRUE(weibo.throughClient);
    EXPECT_TRUE(weibo.title.empty());
    EXPECT_TRUE(weibo.url.empty());
    EXPECT_TRUE(weibo.thumbnail.empty());
    EXPECT_EQ(weibo.image.urlText, "http://x/cover.jpg");

    auto qzone = SocialShareBuilder::qq("t", "title", "http://x", {nullptr, "http://c"}, SocialContentTypeWebPage,
                                        SocialSharePlatformQZone);
    // The plain numbers 6 and 3 pin the values behind the QZone and web page constants, so
    // renumbering either one fails here.
    EXPECT_EQ(qzone.platform, 6);
    EXPECT_EQ(qzone.contentType, 3);
    EXPECT_FALSE(qzone.throughClient);
    EXPECT_TRUE(qzone.image.empty());
}

TEST_F(SocialShareTest, WithoutAScriptAShareSucceedsOnceOnTheMainQueueAfterTheTurn) {
    // WeChat has to count as installed first: a share can fail for want of its app, as the QQ
    // share in the next test does.
    setSetting(SettingsKey::socialInstalledApps, Json::array({"WeChat"}));
    // It starts as true so that the false expected below proves the helper wrote to it.
    bool reportedAtOnce = true;
    auto reports = share(SocialSharePlatformWechatSession, wechatLink(), &reportedAtOnce);
    EXPECT_FALSE(reportedAtOnce);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, SocialResponseStateSuccess);
    EXPECT_TRUE(reports[0].onMainThread);
    EXPECT_EQ(reports[0].error, nullptr);
    ASSERT_TRUE(reports[0].entity);
    EXPECT_EQ(reports[0].entity->title, "【Quavel】猫");

    auto recorded = SocialPlatform::shared()->shares();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].platform, 22);
    EXPECT_EQ(recorded[0].parameters.thumbnail.urlText, "http://x/cover.jpg");
}

TEST_F(SocialShareTest, ScriptedAnswersAndAMissingAppReportTheirStates) {
    // Each share here reuses the link built for WeChat, but the platform argument decides the
    // outcome: the Weibo share succeeds although WeChat is not installed either.
    auto social = SocialPlatform::shared();
    // No QQ app: the share fails with an error.
    auto missing = share(SocialSharePlatformQQFriend, wechatLink());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].state, SocialResponseStateFail);
    ASSERT_NE(missing[0].error, nullptr);
    EXPECT_FALSE(missing[0].entity);
    // Sina Weibo needs no app.
    EXPECT_EQ(share(SocialSharePlatformSinaWeibo, wechatLink()).at(0).state, SocialResponseStateSuccess);

    social->setShareAnswer(SocialSharePlatformSinaWeibo, {SocialPlatform::ShareAnswer::Cancelled, ""});
    EXPECT_EQ(share(SocialSharePlatformSinaWeibo, wechatLink()).at(0).state, SocialResponseStateCancel);
    social->setShareAnswer(SocialSharePlatformSinaWeibo, {SocialPlatform::ShareAnswer::Failed, "refused"});
    auto failed = share(SocialSharePlatformSinaWeibo, wechatLink());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error->localizedDescription(), "refused");
    social->setShareAnswer(SocialSharePlatformSinaWeibo, {SocialPlatform::ShareAnswer::NoAnswer, ""});
    // With no answer scripted the loop still goes idle, so the helper returns an empty list and
    // does not hang.
    EXPECT_TRUE(share(SocialSharePlatformSinaWeibo, wechatLink()).empty());
    // Five shares were started: the one to QQ and four to Weibo (success, cancelled, failed,
    // unanswered). All are recorded, whatever became of them.
    EXPECT_EQ(social->shares().size(), 5u);
}

TEST_F(SocialShareTest, TheLogLineLeavesTheLinksChecksumOut) {
    auto parameters = wechatLink();
    // The text now carries a second link with a checksum of its own, so both the text and the url
    // have one to hide.
    parameters.text = "看 http://x/sharepage/share.html?vid=1&sum=0123abcd";
    std::string line = parameters.description();
    // "abc" is also part of "0123abcd", so this one search already fails if either checksum is
    // written out.
    EXPECT_EQ(line.find("abc"), std::string::npos) << line;
    EXPECT_EQ(line.find("0123abcd"), std::string::npos) << line;
    // Only the link in the url field has a cid, so this match shows that link stays readable up to
    // its checksum, which an ellipsis replaces.
    EXPECT_NE(line.find("vid=1&cid=0&ver=1&sum=…"), std::string::npos) << line;
    EXPECT_NE(line.find("platform 22"), std::string::npos);
}

}  // namespace
