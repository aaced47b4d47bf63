// The delivery address: the page with and without a saved address, the
// form's pre-fill from the stored text, the phone limit as typed, the
// checks with their toasts in order (the region last), and saving: what is
// sent, the record, the delegate and the pop on success, the page kept on
// failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/AccountPageTestFixture.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"
#include "UI/PersonalCenter/Views/ZUVAddressSelectView.h"
#include "UIButton.h"

namespace {

// Drives the address page and its form against stubbed replies, advancing time itself. openForm
// pushes a form that reports to the fixture's listener, save runs the form's save until nothing is
// pending, and sent reads back the bodies the stub recorded. A test can so compare four things
// after a save: the request, the signed-in user's record, the listener's count and the page on
// top. The reply has to be set with answer before a save that passes the checks.
class AddressListener : public NSObject, public ZUVAddAddressControllerDelegate {
public:
    static std::shared_ptr<AddressListener> create() { return createObject<AddressListener>(); }
    void addressVcChangeAddressSuccess() override { ++saved; }
    int saved = 0;
};

class DeliveryAddressTest : public AccountPageTestFixture {
protected:
    // The mode and the delegate are set before the push, so both are in place when the form shows
    // and pre-fills itself.
    std::shared_ptr<ZUVAddAddressController> openForm(bool edit) {
        auto form = ZUVAddAddressController::create();
        form->isEdit = edit;
        form->delegate = std::static_pointer_cast<ZUVAddAddressControllerDelegate>(listener);
        push(form);
        runUntilIdle();
        return form;
    }

    // Types into a field the way a person does: focus, the keys, then away.
    static void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        // The keys go to whatever holds the focus, as Finger::type takes no field. Typing adds to
        // the text already there: "8" after "1381234567" makes eleven digits.
        field->becomeFirstResponder();
        Finger::type(text);
        field->resignFirstResponder();
    }

    void save(const std::shared_ptr<ZUVAddAddressController>& form) {
        // Calls the form directly instead of tapping the bar button, so the checks also run while
        // that button is disabled.
        form->saveAddrress();
        runUntilIdle();
    }

    std::vector<Json> sent() const {
        std::vector<Json> bodies;
        // Collects every save recorded so far, failed ones included, so callers read back() for
        // the latest. A missing or malformed body does not throw here; it shows up as a wrong
        // value in the caller's comparison.
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/ChangeUserAddress")
                bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
        return bodies;
    }

    // The form holds its delegate weakly, so this member is what keeps the listener alive during a
    // test.
    std::shared_ptr<AddressListener> listener = AddressListener::create();
};

TEST_F(DeliveryAddressTest, ThePageOffersToAddUntilThereIsAnAddressAndOpensTheFormInItsMode) {
    // The app's opaque platform bar: the page starts below it.
    navigation->navigationBar()->setTranslucent(false);
    auto page = ZUVUserAddressController::create();
    push(page);
    EXPECT_EQ(page->title(), "收货地址");
    EXPECT_FALSE(page->addArressButton()->isHidden());
    EXPECT_TRUE(page->addreeInfoContianer()->isHidden());

    finger.tap(page->addArressButton());
    finishSlide();
    auto form = std::dynamic_pointer_cast<ZUVAddAddressController>(top());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isEdit);
    EXPECT_EQ(form->bar()->title(), "添加地址");
    // Both sides are compared as pointers to the delegate base, because with several base classes
    // that address can differ from the page's own.
    EXPECT_EQ(form->delegate.lock().get(), static_cast<ZUVAddAddressControllerDelegate*>(page.get()));

    myself->address = "浙江省,杭州市,西湖区,文三路1号";
    myself->linkMan = "张三";
    myself->linkPhone = "13812345678";
    // The record is changed first and the report made by hand, as the form would do after a save;
    // the page then reads the record again. The label drops the commas that separate the stored
    // parts.
    page->addressVcChangeAddressSuccess();
    EXPECT_TRUE(page->addArressButton()->isHidden());
    EXPECT_FALSE(page->addreeInfoContianer()->isHidden());
    EXPECT_EQ(page->addressLabel()->text(), "浙江省杭州市西湖区文三路1号");
    EXPECT_EQ(page->nickLabel()->text(), "张三");
    EXPECT_EQ(page->phoneNumLabel()->text(), "13812345678");

    page->buttonClicked(page->editButton());
    finishSlide();
    form = std::dynamic_pointer_cast<ZUVAddAddressController>(top());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isEdit);
    EXPECT_EQ(form->bar()->title(), "编辑地址");
}

TEST_F(DeliveryAddressTest, EditingPreFillsFromTheStoredTextAndAnUnchangedSaveSendsItBack) {
    answer("ChangeUserAddress", StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    // The last comma divides region from street: in the third case "X号" goes to the region and
    // only "2层" to the street. The region is shown without commas, yet an unchanged save must
    // return the stored text with them.
    const struct {
        const char* stored;
        const char* zone;
        const char* street;
    } cases[] = {
        {"浙江省,杭州市,西湖区,文三路1号", "浙江省杭州市西湖区", "文三路1号"},
        {"北京市,东城区,X", "北京市东城区", "X"},
        {"北京市,东城区,X号,2层", "北京市东城区X号", "2层"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored);
        myself->address = test.stored;
        myself->linkMan = "张三";
        myself->linkPhone = "13812345678";
        auto form = openForm(true);
        EXPECT_TRUE(form->addressDataAlready());
        EXPECT_EQ(form->addressZone(), test.zone);
        EXPECT_EQ(form->textView()->text(), test.street);
        EXPECT_EQ(form->nameTextFiled()->text(), "张三");
        EXPECT_EQ(form->phoneTextFiled()->text(), "13812345678");
        EXPECT_FALSE(form->rightBarButton()->isEnabled()) << "until the first edit";
        // Focus alone enables the button; no text has changed yet.
        form->nameTextFiled()->becomeFirstResponder();
        EXPECT_TRUE(form->rightBarButton()->isEnabled()) << "editing began";

        save(form);
        // Stops the test here if nothing was sent, since back() on an empty vector is undefined.
        ASSERT_FALSE(sent().empty());
        EXPECT_EQ(sent().back().value("address", ""), test.stored);
        EXPECT_EQ(sent().back().value("token", ""), kToken);
        finishSlide();
        EXPECT_EQ(top(), opener);
        // Gives this round's toast time to go before the next form opens.
        advance(3);
    }
    EXPECT_EQ(listener->saved, 3);
}

TEST_F(DeliveryAddressTest, ThePhoneHoldsOnlyAOneAndAtMostTenDigitsMore) {
    auto form = openForm(false);
    typeInto(form->phoneTextFiled(), "2");
    EXPECT_EQ(form->phoneTextFiled()->text(), "");
    // Setting the text in code does not send the editing event, so it is sent by hand to make the
    // form apply its limit.
    form->phoneTextFiled()->setText("13812345678abc");
    form->phoneTextFiled()->sendActionsForControlEvents(UIControlEventEditingChanged);
    EXPECT_EQ(form->phoneTextFiled()->text(), "13812345678") << "pasted: the digits stay";
    // The field is full with eleven digits, so a twelfth is dropped and the text stays as it was.
    typeInto(form->phoneTextFiled(), "9");
    EXPECT_EQ(form->phoneTextFiled()->text(), "13812345678");
}

TEST_F(DeliveryAddressTest, TheChecksRefuseInTheirOrderAndNothingIsSent) {
    auto form = openForm(false);
    EXPECT_TRUE(form->textView()->isShowingPlaceholder());
    // Each step below fills in just enough to pass one more check, so the toast shows which check
    // comes next. The wait keeps one toast from being read as the following one.
    const auto refusedWith = [&](const char* expected) {
        save(form);
        EXPECT_EQ(toast(), expected);
        advance(3);
    };
    refusedWith("您还未输入收货人");
    // A single space is enough to pass the name check.
    typeInto(form->nameTextFiled(), " ");
    refusedWith("您还未输入手机号码");
    // Ten digits, one short; the "8" typed afterwards completes the number.
    typeInto(form->phoneTextFiled(), "1381234567");
    refusedWith("您输入的手机号码格式有误");
    typeInto(form->phoneTextFiled(), "8");
    EXPECT_FALSE(form->rightBarButton()->isEnabled()) << "no street yet";
    refusedWith("请您输入详细地址");
    form->textView()->becomeFirstResponder();
    Finger::type("文三路1号");
    // The button depends on the street and not on the region, so it is enabled while the save is
    // still refused.
    EXPECT_TRUE(form->rightBarButton()->isEnabled());
    refusedWith("请选择所在地区");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(top(), form);
}

TEST_F(DeliveryAddressTest, APickedRegionIsSavedToTheRecordTheDelegateHearsAndThePagePops) {
    auto form = openForm(false);
    EXPECT_FALSE(form->rightBarButton()->isEnabled());
    form->didSelectRowAtIndexPath(form->tableView(), NSIndexPath::indexPathForRow(0, 1));
    EXPECT_TRUE(form->showAddressSelect());
    std::shared_ptr<ZUVAddressSelectView> picker;
    // The picker is added to the window and not to the form's view, so it is looked for there.
    for (const auto& view : window->subviews())
        if (auto found = std::dynamic_pointer_cast<ZUVAddressSelectView>(view)) picker = found;
    ASSERT_TRUE(picker);
    form->didSelectRowAtIndexPath(form->tableView(), NSIndexPath::indexPathForRow(0, 1));
    size_t pickers = 0;
    for (const auto& view : window->subviews()) pickers += std::dynamic_pointer_cast<ZUVAddressSelectView>(view) ? 1 : 0;
    EXPECT_EQ(pickers, 1u) << "a second tap while it is up";

    // Nothing was turned in the picker, so the commit takes its initial choice, 北京市 and 东城区.
    picker->buttonCommit();
    advance(0.31);
    EXPECT_FALSE(form->showAddressSelect());
    EXPECT_TRUE(form->addressZoneChanged());
    EXPECT_EQ(form->addressZone(), "北京市东城区");
    // The same region is kept in two shapes: joined for display, and with commas for the text that
    // is sent.
    EXPECT_EQ(form->sepAddress(), "北京市,东城区");
    EXPECT_TRUE(form->rightBarButton()->isEnabled()) << "a committed region enables saving";

    typeInto(form->nameTextFiled(), "张三");
    typeInto(form->phoneTextFiled(), "13812345678");
    form->textView()->becomeFirstResponder();
    Finger::type("东四, 1号");

    answer("ChangeUserAddress", StubbedReply::failure(URLErrorKind::CannotConnectToHost));
    save(form);
    EXPECT_EQ(toast(), "添加地址失败");
    EXPECT_EQ(myself->address, "");
    // A refusal by the server ends like a lost connection: the same toast, with the server's own
    // message not shown.
    answer("ChangeUserAddress", StubbedReply::json({{"errcode", -2}, {"errmsg", "太长"}}));
    advance(3);
    save(form);
    EXPECT_EQ(toast(), "添加地址失败");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(listener->saved, 0);

    answer("ChangeUserAddress", StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    advance(3);
    // Not the save helper: it runs until idle, and the loading view would be gone before it could
    // be checked.
    form->saveAddrress();
    EXPECT_TRUE(loadingShown()) << "正在保存";
    runUntilIdle();
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(toast(), "保存成功");
    const Json body = sent().back();
    // The region and the street are joined by one comma, and the comma inside the street is sent
    // as typed.
    EXPECT_EQ(body.value("address", ""), "北京市,东城区,东四, 1号");
    EXPECT_EQ(body.value("linkPhone", ""), "13812345678");
    EXPECT_EQ(body.value("linkMan", ""), "张三");
    EXPECT_EQ(myself->address, "北京市,东城区,东四, 1号");
    EXPECT_EQ(myself->linkMan, "张三");
    EXPECT_EQ(myself->linkPhone, "13812345678");
    EXPECT_EQ(listener->saved, 1);
    finishSlide();
    EXPECT_EQ(top(), opener);
}

}  // namespace
