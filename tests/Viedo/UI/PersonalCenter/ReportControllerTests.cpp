// The report page: six reasons in two columns with one chosen at most, the
// report button enabled by a choice, the request, the thank-you page with
// its two texts replacing the report page in the stack, failures keeping
// the choice, and the contact line copying the number alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/AccountPageTestFixture.h"
#include "UI/PersonalCenter/Controllers/ZUVReportController.h"
#include "UI/PersonalCenter/Controllers/ZUVReportSuccessController.h"
#include "UI/PersonalCenter/Model/ZUVReportItem.h"
#include "UI/PersonalCenter/Views/ZUVReportCell.h"
#include "UIImage.h"
#include "UIPasteboard.h"

namespace {

// Takes the report page from a chosen reason to its answer, with taps on real views and stubbed
// replies in place of a server. The set-up pushes a page for this video id, tapReason picks a
// reason, and sendReport presses the button and waits out the transitions. The reply must be in
// place before sendReport, because the request is answered while that call runs. Success is then
// read from the page found by thanks, failure from the toast and the page that stayed.
constexpr int64_t kVid = 3007;

class ReportControllerTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        // Set before the page exists, so that its contact line can be built with this number.
        setSetting("reportSupportQQ", "100200300");
        // As the app's bars are: the page lies below the bar.
        navigation->navigationBar()->setTranslucent(false);
        report = ZUVReportController::create();
        report->setVidReport(kVid);
        push(report);
    }

    // In UIKit a collection view gives no cell for an item that is off screen; the cast passes
    // that null on, and callers check it.
    std::shared_ptr<ZUVReportCell> cell(int64_t item) {
        return std::dynamic_pointer_cast<ZUVReportCell>(
            report->collectView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }
    // Items count from 0 while the reasons' types count from 1, so tapping item 1 chooses type 2.
    // The assertion leaves only this helper, not the test that called it.
    void tapReason(int64_t item) {
        auto shown = cell(item);
        ASSERT_TRUE(shown);
        finger.tap(shown);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // Returns types, not positions, and collects every selected item, so two reasons chosen at
    // once would show up as two entries.
    std::vector<int64_t> chosen() const {
        std::vector<int64_t> types;
        for (const auto& item : report->arrayItems())
            if (item->selected) types.push_back(item->type);
        return types;
    }
    void answerReport(const Json& reply) { answer("VideoReport", StubbedReply::json(reply)); }
    // The thank-you page is presented while the report page leaves the stack, so the wait covers
    // both transition times and a little more.
    void sendReport() {
        finger.tap(report->buttonReport());
        runUntilIdle();
        advance(UIModalTransitionDuration + UINavigationControllerTransitionDuration + 0.1);
        window->layoutIfNeeded();
    }
    // The thank-you page comes inside a navigation controller of its own. Null means that nothing
    // was presented, or that something else was.
    std::shared_ptr<ZUVReportSuccessController> thanks() const {
        auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
        if (!presented) return nullptr;
        return std::dynamic_pointer_cast<ZUVReportSuccessController>(presented->topViewController());
    }

    std::shared_ptr<ZUVReportController> report;
};

TEST_F(ReportControllerTest, SixReasonsInTwoColumnsAndOneChoiceThatCannotBeTakenBack) {
    EXPECT_EQ(report->title(), "举报");
    std::vector<std::string> names;
    for (const auto& item : report->arrayItems()) names.push_back(item->name);
    EXPECT_EQ(names, (std::vector<std::string>{"色情低俗", "欺诈骗钱", "广告骚扰", "违法", "政治敏感", "侵权"}));
    auto first = cell(0), second = cell(1), last = cell(5);
    ASSERT_TRUE(first && second && last);
    EXPECT_EQ(first->labelTitle()->text(), "色情低俗");
    EXPECT_DOUBLE_EQ(first->frame().origin.y, second->frame().origin.y) << "the first two share a row";
    EXPECT_GT(second->frame().origin.x, first->frame().origin.x);
    EXPECT_EQ(last->labelTitle()->text(), "侵权");
    EXPECT_FALSE(report->buttonReport()->isEnabled());

    tapReason(1);
    EXPECT_EQ(chosen(), std::vector<int64_t>{2});
    EXPECT_TRUE(report->buttonReport()->isEnabled());
    EXPECT_EQ(cell(1)->imageViewIcon()->image(), UIImage::imageNamed(ZUVReportCell::kSelectedImage));
    // The cells work like radio buttons: tapping the chosen one again does not clear it, so the
    // button cannot lose its reason.
    tapReason(1);
    EXPECT_EQ(chosen(), std::vector<int64_t>{2}) << "a second tap keeps the choice";
    tapReason(4);
    EXPECT_EQ(chosen(), std::vector<int64_t>{5});
    EXPECT_EQ(cell(1)->imageViewIcon()->image(), UIImage::imageNamed(ZUVReportCell::kUnselectedImage));

    // Enables the button and clears item 4, the one chosen last, behind the page's back. That
    // leaves reportClick itself to stop the request, whatever state the button is in.
    report->buttonReport()->setEnabled(true);
    report->arrayItems()[4]->selected = false;
    report->reportClick();
    runUntilIdle();
    EXPECT_TRUE(stubs->requests().empty()) << "nothing is sent without a reason";
}

TEST_F(ReportControllerTest, AReportSendsTheReasonAndOpensTheThankYouPageInPlaceOfTheReportPage) {
    struct Case {
        const char* name;
        Json data;
        const char* text;
    };
    // Only a flag of 1 selects the other text. A flag or data of the wrong type still counts as a
    // successful first report, because errcode is 0 in each case.
    const std::vector<Case> cases = {
        {"first report", {{"flag", 0}}, ZUVReportSuccessController::kFirstReportText},
        {"reported before", {{"flag", 1}}, ZUVReportSuccessController::kReportedBeforeText},
        {"flag of a wrong type", {{"flag", Json::array({1})}}, ZUVReportSuccessController::kFirstReportText},
        {"data not an object", Json::array({1}), ZUVReportSuccessController::kFirstReportText},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The first round uses the page from the set-up. A successful report removes its page from
        // the stack, so later rounds need a new one.
        if (top() != report) {
            report = ZUVReportController::create();
            report->setVidReport(kVid);
            push(report);
        }
        // The stubs keep requests from earlier rounds, so this count marks where the current round
        // begins.
        const std::size_t before = stubs->requests().size();
        answerReport({{"errcode", 0}, {"data", test.data}});
        tapReason(1);
        sendReport();

        std::vector<Json> bodies;
        const auto requests = stubs->requests();
        for (std::size_t index = before; index < requests.size(); ++index)
            if (const auto& request = requests[index]; request.url.path() == "/qvapi/VideoReport")
                bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
        ASSERT_EQ(bodies.size(), 1u);
        // Type 2 belongs to item 1. The default of 0 makes a missing key fail the comparison
        // instead of throwing.
        EXPECT_EQ(bodies[0].value("type", int64_t{0}), 2);
        EXPECT_EQ(bodies[0].value("vid", int64_t{0}), kVid);
        EXPECT_EQ(bodies[0].value("token", std::string()), kToken);

        auto page = thanks();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "感谢举报");
        EXPECT_EQ(page->labelThanks()->text(), test.text);
        // Looked at while the thank-you page is still presented, so closing it cannot uncover the
        // report page for a moment.
        EXPECT_EQ(top(), opener) << "the report page left the stack under the thank-you page";

        page->doneClick();
        advance(UIModalTransitionDuration + 0.1);
        EXPECT_FALSE(navigation->presentedViewController());
        EXPECT_EQ(top(), opener);
    }
}

TEST_F(ReportControllerTest, AFailedReportKeepsThePageAndTheChoice) {
    struct Case {
        const char* name;
        StubbedReply reply;
        const char* toast;
    };
    // A message from the server is shown as it is; a null message and a lost connection both fall
    // back to the fixed text.
    const std::vector<Case> cases = {
        {"refused with a message", StubbedReply::json({{"errcode", -2}, {"errmsg", "视频不存在"}}), "视频不存在"},
        {"refused without one", StubbedReply::json({{"errcode", -2}, {"errmsg", nullptr}}), "举报失败"},
        {"no connection", StubbedReply::failure(URLErrorKind::CannotConnectToHost), "举报失败"},
    };
    // Chosen once, before the loop: each later round can send only because the failure before it
    // left the choice in place.
    tapReason(2);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        answer("VideoReport", test.reply);
        sendReport();
        EXPECT_EQ(toast(), test.toast);
        EXPECT_FALSE(loadingShown());
        EXPECT_FALSE(navigation->presentedViewController());
        EXPECT_EQ(top(), report);
        EXPECT_EQ(chosen(), std::vector<int64_t>{3});
        EXPECT_TRUE(report->buttonReport()->isEnabled());
        // The last two cases expect the same toast, so time passes between rounds to keep an old
        // one from standing in for a new one.
        advance(3);
    }
}

TEST_F(ReportControllerTest, TheContactLineCopiesTheNumberOnly) {
    // The label mixes fixed words with the number from the settings, so the copied text cannot
    // simply be the label's.
    EXPECT_EQ(report->labelDesc()->text(), "Quavel小秘书QQ: 100200300");
    finger.tap(report->labelDesc());
    runUntilIdle();
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "100200300");
    EXPECT_EQ(toast(), "复制成功");
}

}  // namespace
