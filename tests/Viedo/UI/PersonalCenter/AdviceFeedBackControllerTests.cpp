// The feedback page: what counts as no text, the text sent as typed, the
// three outcomes of sending, the submit button's height per screen, and
// the contact rows (the telephone asks before dialling, the e-mail and QQ
// rows copy with their own toasts).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/AccountPageTestFixture.h"
#include "ButtonTitled.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/PersonalCenter/Controllers/ZUVAdviceFeedBackController.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIColor.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"
#include "UIScreen.h"

namespace {

class AdviceFeedBackControllerTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        setSetting("serviceTelephone", "400-123");
        setSetting("feedbackEmail", "fb@site.test");
        setSetting("feedbackQQGroup", "5566");
        page = ZUVAdviceFeedBackController::create();
        push(page);
    }

    void typeAndSubmit(const std::string& text) {
        page->textView()->becomeFirstResponder();
        page->textView()->setText("");
        Finger::type(text);
        finger.tap(page->submitButton());
        runUntilIdle();
    }
    std::vector<std::string> sentContents() const {
        std::vector<std::string> contents;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/Feedback") {
                Json body = Json::parse(request.body.readAll().value_or("null"), nullptr, false);
                contents.push_back(body.value("content", std::string("<none>")));
                EXPECT_EQ(body.value("token", std::string()), kToken);
            }
        return contents;
    }
    void tapAlertButton(const std::string& title) {
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        auto button = buttonTitled(alert, title);
        ASSERT_TRUE(button) << title;
        finger.tap(button);
        advance(0.5);
    }

    std::shared_ptr<ZUVAdviceFeedBackController> page;
};

TEST_F(AdviceFeedBackControllerTest, OnlySpacesAndTabsCountAsNoTextAndTheTextGoesAsTyped) {
    EXPECT_EQ(page->bar()->title(), "意见反馈");
    EXPECT_EQ(page->textView()->placeholder(), std::string("请描述您的反馈意见"));
    answer("Feedback", StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));

    typeAndSubmit(" \t\u3000 ");
    auto alert = shownAlert();
    ASSERT_TRUE(alert) << "blank text: the alert";
    EXPECT_EQ(alert->titleDesc(), std::string("提示"));
    EXPECT_EQ(alert->message(), std::string(ZUVAdviceFeedBackController::kEmptyMessage));
    EXPECT_TRUE(sentContents().empty());
    EXPECT_EQ(page->textView()->text(), " \t\u3000 ") << "the text stays";
    EXPECT_TRUE(page->textView()->textColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0x4D4D4D)));
    tapAlertButton("好");
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(top(), page);

    typeAndSubmit("\n\n");
    EXPECT_EQ(sentContents(), std::vector<std::string>{"\n\n"}) << "line breaks alone are sent";
    EXPECT_EQ(toast(), "提交成功");
    finishSlide();
    EXPECT_EQ(top(), opener) << "the page pops after a success";

    page = ZUVAdviceFeedBackController::create();
    push(page);
    advance(3);
    typeAndSubmit("  很好用 \t");
    EXPECT_EQ(sentContents().back(), "  很好用 \t") << "untrimmed on the wire";
}

TEST_F(AdviceFeedBackControllerTest, FailuresKeepThePageAndTheText) {
    struct Case {
        const char* name;
        StubbedReply reply;
        const char* toast;
    };
    const std::vector<Case> cases = {
        {"refused", StubbedReply::json({{"errcode", -2}, {"errmsg", "太长"}}), "提交失败"},
        {"no connection", StubbedReply::failure(URLErrorKind::CannotConnectToHost), "连接服务器失败"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        answer("Feedback", test.reply);
        typeAndSubmit("建议");
        EXPECT_EQ(toast(), test.toast);
        EXPECT_FALSE(loadingShown());
        finishSlide();
        EXPECT_EQ(top(), page);
        EXPECT_EQ(page->textView()->text(), "建议");
        advance(3);
    }
}

TEST_F(AdviceFeedBackControllerTest, TheSubmitButtonIsInProportionOnTheClassicHeightsOnly) {
    const struct {
        double height;
        double expected;
    } cases[] = {{480, 42}, {568, 42}, {667, 42}, {736, 42}, {812, 50}, {1024, 50}, {600, 50}};
    for (const auto& test : cases)
        EXPECT_DOUBLE_EQ(ZUVAdviceFeedBackController::submitButtonHeight(test.height, 300), test.expected) << test.height;

    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGRect frame = page->submitButton()->frame();
    EXPECT_DOUBLE_EQ(frame.size.width, screen.width - 30);
    EXPECT_DOUBLE_EQ(frame.size.height, ZUVAdviceFeedBackController::submitButtonHeight(screen.height, screen.width - 30));
}

TEST_F(AdviceFeedBackControllerTest, TheTelephoneAsksBeforeDiallingAndTheOtherRowsCopy) {
    auto& opener = UIApplication::sharedApplication()->urlOpener();
    finger.tap(page->phoneView());
    runUntilIdle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), std::string("温馨提示"));
    EXPECT_EQ(alert->message(), std::string("确认拨打电话:400-123?"));
    tapAlertButton("取消");
    EXPECT_TRUE(opener.openedURLs().empty());

    finger.longPress(page->phoneView());
    runUntilIdle();
    ASSERT_TRUE(shownAlert()) << "a long press asks the same";
    tapAlertButton("拨打电话");
    EXPECT_EQ(opener.openedURLs(), std::vector<std::string>{"tel://400-123"});

    const struct {
        std::shared_ptr<ZUVConnectWayView> row;
        bool longPress;
        const char* copied;
        const char* toast;
    } rows[] = {{page->emailView(), false, "fb@site.test", "复制邮件成功"},
                {page->qqView(), true, "5566", "复制QQ成功"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.copied);
        advance(3);
        // On the contact text's lower part, where a finger on the text lands
        // as often as on its upper part.
        auto contact = row.row->contentLabel();
        const CGRect text = contact->bounds();
        CGPoint point = contact->convertPointToView({CGRectGetMidX(text), CGRectGetMaxY(text) - 2}, nullptr);
        if (auto window = contact->window()) point = window->convertPointToWindow(point, nullptr);
        if (row.longPress)
            finger.longPress(point);
        else
            finger.tap(point);
        runUntilIdle();
        auto menu = UIMenuController::sharedMenuController();
        ASSERT_TRUE(menu->isMenuVisible());
        EXPECT_EQ(menu->visibleTitles(), std::vector<std::string>{"复制"});
        ASSERT_TRUE(menu->tapEntry(ZUVConnectWayView::kCopyAction));
        EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), row.copied);
        EXPECT_EQ(toast(), row.toast);
    }
}

}  // namespace
