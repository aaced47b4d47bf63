// The nickname page: what typing and pasting leave in the field and how the
// save button follows it, the checks of a save in their order, and what
// each reply to "ChangeUserNick" does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AccountPageTestFixture.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSBundle.h"
#include "NSFileManager.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UIColor.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"
#include "UTF16.h"

namespace {

using NickPage = ZUVChangeNickNameController;

// The fixture opens the page above `opener`, which is also its delegate, and acts on it with
// `finger` and `Finger`. A test queues a reply with answerNick, triggers a save, lets the
// simulated time pass, then reads the outcome from `toast()`, `bodiesSentTo`, `opener->nicks`, the
// top page and the manager's sign info.
class ChangeNickNameTest : public AccountPageTestFixture {
protected:
    // The nickname and the delegate are set before the push, so the page has both by the time it
    // is on the stack. The returned pointer owns the page too: a test that checks its release must
    // drop it first.
    std::shared_ptr<NickPage> openPage(const std::string& nickName) {
        auto page = NickPage::create();
        page->setNickName(nickName);
        page->setDelegate(opener);
        push(page);
        return page;
    }

    // Taps and types as a person does: the field, then the text at its end.
    void typeInto(const std::shared_ptr<NickPage>& page, const std::string& text) {
        finger.tap(page->nickNameText());
        // The range counts UTF-16 units, not bytes: "小明" is six bytes in UTF-8 but two units, so
        // the caret goes to 2. The byte size would point past the end of the text.
        page->nickNameText()->setSelectedRange({UTF16::length(page->nickNameText()->text()), 0});
        Finger::type(text);
    }

    // The page's field emptied by hand and `text` typed into it.
    void replaceText(const std::shared_ptr<NickPage>& page, const std::string& text) {
        finger.tap(page->nickNameText()->clearButton());
        typeInto(page, text);
    }

    // Answers whether the button takes touches and, on each call, checks that the title colour
    // agrees. This is not `isEnabled()`, which the page drives by another rule, so tests ask for
    // the two separately.
    static bool takesTouches(const std::shared_ptr<UIButton>& button) {
        bool white = button->titleColorForState(UIControlStateNormal)->isEqual(*UIColor_Extend::colorWithRGBHex(0xFFFFFF));
        bool grey = button->titleColorForState(UIControlStateNormal)->isEqual(*UIColor::lightGrayColor());
        // Both flags equal would mean that the title has neither colour, so one comparison covers
        // "exactly one of the two".
        EXPECT_NE(white, grey) << "the title is white exactly when the button takes touches";
        EXPECT_EQ(white, button->isUserInteractionEnabled());
        return button->isUserInteractionEnabled();
    }

    // A later call replaces the reply for the same key. With a delay the reply needs `advance`;
    // without one `runUntilIdle` is enough.
    void answerNick(const Json& reply, double delay = 0) {
        auto stubbed = StubbedReply::json(reply);
        stubbed.delay = delay;
        answer(NickPage::kChangeNickKey, stubbed);
    }
};

// Follows one field through typing, pasting, deleting and clearing. Two button states are tracked
// side by side: enabled means that the text is not blank, touchable means that it differs from the
// starting nickname.
TEST_F(ChangeNickNameTest, TypingAndPastingKeepTheTextToTheNicknamePattern) {
    auto page = openPage("小明");
    auto field = page->nickNameText();
    auto save = page->saveButton();
    ASSERT_TRUE(field && save);
    EXPECT_EQ(page->bar()->title(), "修改昵称");
    EXPECT_EQ(field->text(), "小明");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(takesTouches(save)) << "nothing changed yet";

    typeInto(page, "A_1 😀");
    EXPECT_EQ(field->text(), "小明A_1 ") << "the emoji is no word character and went at once";
    EXPECT_TRUE(takesTouches(save));
    // The field holds six characters here, the last of them a space, so nine of the ten typed fit
    // and the tenth would be the sixteenth.
    Finger::type("一二三四五六七八九十");
    EXPECT_EQ(field->text(), "小明A_1 一二三四五六七八九") << "a sixteenth character goes at once";

    // A paste is cut at its first forbidden character.
    field->setText("");
    field->setSelectedRange({0, 0});
    // The "cd" after the "#" is allowed text, yet it goes as well: the result is "ab", not "abcd".
    UIPasteboard::generalPasteboard()->setString("ab#cd");
    finger.longPress(field);
    ASSERT_TRUE(UIMenuController::sharedMenuController()->tapEntry("paste:"));
    EXPECT_EQ(field->text(), "ab");

    // Back to the starting nickname: untouchable and grey again.
    Finger::deleteBackward(2);
    // One character alone differs from "小明", so touches are on; the next one restores the starting
    // text and switches them off.
    Finger::type("小");
    EXPECT_TRUE(takesTouches(save));
    Finger::type("明");
    EXPECT_EQ(field->text(), "小明");
    EXPECT_FALSE(takesTouches(save));

    // Blank text disables the button, whatever its touches.
    replaceText(page, "  ");
    // Two spaces differ from "小明", hence the touches, but they are blank, hence disabled. The tap
    // that follows must therefore do nothing.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(takesTouches(save));
    finger.tap(save);
    finger.tap(page->nickNameText()->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(save->isEnabled());
    // Lets pending work finish first, so a request started by the tap would show up in the checks
    // below.
    runUntilIdle();
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(bodiesSentTo(NickPage::kChangeNickKey).empty());
}

TEST_F(ChangeNickNameTest, SaveChecksTheTextInOrderBeforeSending) {
    // A word list of the test's own: the shipped words are the deployment's.
    ASSERT_TRUE(NSFileManager::writeAtomically(sandboxHome() + "/filter.txt", std::string_view("坏\r禁词")));
    // The bundle now points to the folder with the test's list. The carriage return separates two
    // entries: "坏蛋" is refused below because it contains the first one.
    NSBundle::mainBundle()->setResourcePath(sandboxHome());
    // The one-second delay keeps the HUD up while the sending row is examined. The refusal itself
    // leaves the page open, so that row ends like the other rows that stay.
    answerNick({{"errcode", -5}}, 1);

    struct Case {
        const char* nickName;
        const char* text;
        const char* toast;  // null: the save is sent
        bool popsToRoot = false;
    };
    // Most rows break more than one rule, which pins the order: blank, too short, forbidden word,
    // unchanged. "坏" is both short and forbidden and gets the length toast; "小坏" is both forbidden
    // and unchanged and gets the word toast.
    for (const Case& c : {
             Case{"小明", " ", NickPage::kEmptyToast},
             Case{"小明", " \n", NickPage::kEmptyToast},  // a paste may hold line breaks
             Case{"小明", "a", NickPage::kTooShortToast},
             Case{"小明", "坏", NickPage::kTooShortToast},  // length before words
             Case{"小明", "坏蛋", NickPage::kIllegalWordToast},
             Case{"小坏", "小坏", NickPage::kIllegalWordToast},  // words before the unchanged case
             Case{"小明", "小明", NickPage::kUnchangedToast, true},
             Case{"小明", "ab", nullptr},
         }) {
        SCOPED_TRACE(c.text);
        auto page = openPage(c.nickName);
        // The text is set and the action called directly, because a blank text disables the button
        // and an unchanged one takes its touches away; a tap would never reach these checks.
        page->nickNameText()->setText(c.text);
        page->performAction("saveBtn:");
        if (c.toast) {
            EXPECT_EQ(toast(), c.toast);
            EXPECT_FALSE(loadingShown());
            // Sent bodies add up over the whole loop, so this holds only while the sending row
            // stays last. New refused rows belong before it.
            EXPECT_TRUE(bodiesSentTo(NickPage::kChangeNickKey).empty());
        } else {
            EXPECT_TRUE(loadingShown());
            EXPECT_EQ(ZUVProgressHUD::createHud()->title(), NickPage::kUploadingStatus);
            auto bodies = bodiesSentTo(NickPage::kChangeNickKey);
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(bodies[0]["nick"], "ab");
            EXPECT_EQ(bodies[0]["token"], kToken);
            EXPECT_EQ(bodies[0]["myuid"], kUid);
        }
        finishSlide();
        // An unchanged nickname goes back to the root although nothing was sent, and the opener is
        // told nothing about it.
        EXPECT_EQ(top(), c.popsToRoot ? UIViewControllerPtr(root) : UIViewControllerPtr(page));
        EXPECT_TRUE(opener->nicks.empty());

        advance(2);  // the reply, and the toast goes
        ZUVProgressHUD::dismissProgress();
        // Returning to the root removed the opener from the stack, so it is pushed again;
        // otherwise only the page is popped. Either way the next row starts above the opener.
        if (!c.popsToRoot) navigation->popToViewController(opener, false);
        else navigation->pushViewController(opener, false);
    }
}

TEST_F(ChangeNickNameTest, ATakenNicknameStaysAndAnAcceptedOneIsReportedAndCloses) {
    auto page = openPage("小明");
    std::weak_ptr<NickPage> watched = page;
    replaceText(page, "小红");
    // The reply succeeds by its errcode, but flag 1 marks the nickname as taken. It carries a sign
    // all the same, so the unchanged sign info below shows that the sign is ignored in this case.
    answerNick({{"errcode", 0}, {"data", {{"flag", 1}, {"yzb_login_sign", signedInfo("sign-taken")}}}}, 1);
    finger.tap(page->saveButton());
    EXPECT_TRUE(loadingShown()) << "the HUD stays while the reply is awaited";
    advance(1);
    runUntilIdle();
    EXPECT_EQ(toast(), NickPage::kNickTakenToast);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(opener->nicks.empty());
    EXPECT_EQ(manager->oneLiveSignInfo(), startingSignInfo);

    // The same text is saved again, now with flag 0. This reply has no delay, so no `advance` is
    // needed.
    answerNick({{"errcode", 0}, {"data", {{"flag", 0}, {"yzb_login_sign", signedInfo("sign-new")}}}});
    finger.tap(page->saveButton());
    runUntilIdle();
    EXPECT_EQ(opener->nicks, std::vector<std::string>{"小红"});
    EXPECT_EQ(toast(), NickPage::kChangedToast);
    ASSERT_TRUE(manager->oneLiveSignInfo());
    EXPECT_EQ(manager->oneLiveSignInfo()->sign, "sign-new");
    EXPECT_EQ(manager->oneLiveSignInfo()->sex, "2");
    // The test gives up its own pointer before the slide ends. Otherwise the weak pointer could
    // not expire, even with the page off the stack.
    page.reset();
    finishSlide();
    EXPECT_EQ(top(), opener) << "one page back, to the opener";
    EXPECT_TRUE(watched.expired()) << "the popped page is gone";
    EXPECT_EQ(bodiesSentTo(NickPage::kChangeNickKey).size(), 2u);
}

// Each row saves the same changed nickname and differs only in the reply, so every difference in
// toast and top page comes from that reply.
TEST_F(ChangeNickNameTest, RefusalMinus13ReturnsToTheRootOtherFailuresKeepThePage) {
    struct Case {
        const char* name;
        StubbedReply reply;
        bool popsToRoot = false;
    };
    // The -5 row carries flag 0, which would mean acceptance under errcode 0: the errcode decides
    // first. In the last row "data" is a list, so a zero errcode alone does not report a new
    // nickname.
    for (const Case& c : {
             Case{"errcode -13", StubbedReply::json({{"errcode", -13}, {"errmsg", "x"}}), true},
             Case{"another errcode", StubbedReply::json({{"errcode", -5}, {"data", {{"flag", 0}}}})},
             Case{"a transport failure", StubbedReply::failure(URLErrorKind::TimedOut)},
             Case{"success without a data object", StubbedReply::json({{"errcode", 0}, {"data", {1, 2}}})},
         }) {
        SCOPED_TRACE(c.name);
        auto page = openPage("小明");
        replaceText(page, "小红");
        answer(NickPage::kChangeNickKey, c.reply);
        finger.tap(page->saveButton());
        runUntilIdle();
        EXPECT_FALSE(loadingShown());
        EXPECT_EQ(toast(), c.popsToRoot ? NickPage::kChangeFailedToast : "");
        finishSlide();
        EXPECT_EQ(top(), c.popsToRoot ? UIViewControllerPtr(root) : UIViewControllerPtr(page));
        // The field can still be read after the return to the root because `page` keeps the popped
        // page alive.
        EXPECT_EQ(page->nickNameText()->text(), "小红");
        EXPECT_TRUE(opener->nicks.empty());
        EXPECT_EQ(manager->oneLiveSignInfo(), startingSignInfo);

        // Without the wait, the toast of the -13 row would still be up when the next row expects
        // none.
        advance(3);  // the toast goes
        if (!c.popsToRoot) navigation->popToViewController(opener, false);
        else navigation->pushViewController(opener, false);
    }
}

TEST_F(ChangeNickNameTest, AnAcceptedNicknameWithoutASignKeepsThePartnersData) {
    auto page = openPage("小明");
    replaceText(page, "小红");
    // One reply covers two gaps: there is no flag, and the sign object holds an xuid but no sign.
    // The nickname is reported and the page closes, while the stored sign info stays as it was.
    answerNick({{"errcode", 0}, {"data", {{"yzb_login_sign", {{"xuid", "x-2"}}}}}});
    finger.tap(page->saveButton());
    runUntilIdle();
    EXPECT_EQ(opener->nicks, std::vector<std::string>{"小红"}) << "a missing flag counts as 0";
    EXPECT_EQ(manager->oneLiveSignInfo(), startingSignInfo);
    finishSlide();
    EXPECT_EQ(top(), opener);
}

}  // namespace
