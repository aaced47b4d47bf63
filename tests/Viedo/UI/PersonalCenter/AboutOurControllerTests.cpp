// The about page: the version line, the Weibo row opening the account's
// web page when the Weibo app cannot open, the long presses that copy, and
// the footer's links.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../Account/AccountPageTestFixture.h"
#include "App/Web/ZUVWebViewController.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "ScriptedWeb.h"
#include "UI/PersonalCenter/Controllers/ZUVAboutOurController.h"
#include "UI/PersonalCenter/Views/ZUVAboutDirectionCell.h"
#include "UI/PersonalCenter/Views/ZUVBaseAccessoryDescCell.h"
#include "UIApplication.h"
#include "UILabel.h"
#include "UIPasteboard.h"

namespace {

class AboutOurControllerTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        setSetting("officialSiteUrl", "https://site.test");
        setSetting("weiboAccountName", "官方微博");
        setSetting("weiboAccountId", "77");
        setSetting("weiboAccountWebPage", "https://weibo.test/77");
        setSetting("qqGroupNumber", "111");
        setSetting("qqContactNumber", "222");
        // The pages it opens show on the scripted web engine: a unit test
        // starts no real one and reaches no outside site.
        ScriptedWeb::install();
        about = ZUVAboutOurController::create();
        push(about);
    }

    UITableViewCellPtr row(int64_t index) {
        return about->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0));
    }
    // A long press on the middle of a shown row (or of a point of the table).
    void pressRow(int64_t index) {
        auto cell = row(index);
        ASSERT_TRUE(cell);
        finger.longPress(cell);
        runUntilIdle();
    }
    std::shared_ptr<ZUVWebViewController> topWebPage() {
        finishSlide();
        return std::dynamic_pointer_cast<ZUVWebViewController>(top());
    }

    std::shared_ptr<ZUVAboutOurController> about;
};

TEST_F(AboutOurControllerTest, RowsAndTheVersionLine) {
    EXPECT_EQ(about->bar()->title(), "关于我们");
    auto weibo = std::dynamic_pointer_cast<ZUVBaseAccessoryDescCell>(row(0));
    ASSERT_TRUE(weibo);
    EXPECT_EQ(weibo->labelTitle()->text() + "|" + weibo->labelDesc()->text(), "新浪微博|官方微博");
    EXPECT_FALSE(weibo->lineTop()->isHidden());
    auto wechat = std::dynamic_pointer_cast<ZUVAboutDirectionCell>(row(1));
    auto qq = std::dynamic_pointer_cast<ZUVAboutDirectionCell>(row(2));
    ASSERT_TRUE(wechat && qq);
    EXPECT_EQ(wechat->labelRight()->text(), "QuavelAPP");
    EXPECT_EQ(qq->labelLeft()->text() + "|" + qq->labelRight()->text(), "QQ群|111");

    bool found = false;
    std::function<void(const UIViewPtr&)> look = [&](const UIViewPtr& view) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == "版本" + NSString_Extension::appVersion())
            found = true;
        for (const auto& child : view->subviews()) look(child);
    };
    look(about->tableView()->tableHeaderView());
    EXPECT_TRUE(found) << "\"版本\" straight before the short version";
}

TEST_F(AboutOurControllerTest, LongPressesCopyTheWeChatNameAndTheContactNumberOnly) {
    UIPasteboard::generalPasteboard()->setString("before");
    pressRow(0);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "before") << "the Weibo row copies nothing";
    EXPECT_EQ(toast(), "");

    pressRow(2);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "222") << "the contact number, not the group shown";
    EXPECT_EQ(toast(), "复制成功");
    advance(2);
    pressRow(1);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "Quavel");

    setSetting("qqContactNumber", "");
    UIPasteboard::generalPasteboard()->setString("kept");
    advance(2);
    pressRow(2);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "kept") << "no number: nothing copied";
}

TEST_F(AboutOurControllerTest, TheWeiboRowOpensTheAppOrElseTheWebPage) {
    about->didSelectRowAtIndexPath(about->tableView(), NSIndexPath::indexPathForRow(0, 0));
    auto page = topWebPage();
    ASSERT_TRUE(page) << "no Weibo app: the account's web page";
    ASSERT_TRUE(page->url());
    EXPECT_EQ(page->url()->absoluteString(), "https://weibo.test/77");
    navigation->popViewControllerAnimated(false);

    auto& opener = UIApplication::sharedApplication()->urlOpener();
    opener.setSchemeOpenable("sinaweibo", true);
    about->didSelectRowAtIndexPath(about->tableView(), NSIndexPath::indexPathForRow(0, 0));
    finishSlide();
    EXPECT_EQ(top(), about);
    EXPECT_EQ(opener.openedURLs(), std::vector<std::string>{"sinaweibo://userinfo?uid=77"});
    opener.setSchemeOpenable("sinaweibo", false);
}

TEST_F(AboutOurControllerTest, TheFooterOpensTheSiteAndTheTerms) {
    about->gotoWebOfficial();
    auto site = topWebPage();
    ASSERT_TRUE(site && site->url());
    EXPECT_EQ(site->url()->absoluteString(), "https://site.test");
    navigation->popViewControllerAnimated(false);

    about->gotoWebUserPrococal();
    auto terms = topWebPage();
    ASSERT_TRUE(terms && terms->url());
    EXPECT_EQ(terms->url()->absoluteString(), "https://site.test/static/zi_rerirez.html");
    navigation->popViewControllerAnimated(false);

    setSetting("officialSiteUrl", "");
    about->gotoWebUserPrococal();
    finishSlide();
    EXPECT_EQ(top(), about) << "no site: nothing opens";
}

}  // namespace
