/*
 * Drives text fields with a simulated finger and keyboard and checks menus, delegate questions,
 * editing events, focus and drawing. Fields added through the fixture share one recording
 * delegate, so a test clears its list where earlier input would get in the way. Typed and pasted
 * text is put to the delegate before it lands, while text set in code is not, which lets the
 * delegate correct a field from inside its own callback. Typing goes to the field that has the
 * focus, so a test taps one first.
 */
#include <optional>
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Finger.h"
#include "NSNotificationCenter.h"
#include "NSString+ComposedCharacters.h"
#include "UIApplication.h"
#include "UIKitTest.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"
#include "UITextField.h"
#include "UIWindow.h"
#include "ViewTreeDescription.h"

namespace {

// A field that never pastes nor selects, as the password fields want.
class TextFieldTestGuardedField : public UITextField {
public:
    // Builds the subclass itself: addField calls Field::create and needs a pointer of exactly that
    // type, which the inherited create would not give.
    static std::shared_ptr<TextFieldTestGuardedField> create(CGRect frame) {
        return createObject<TextFieldTestGuardedField>([&](TextFieldTestGuardedField& f) { return f.initWithFrame(frame); });
    }
    bool canPerformAction(const std::string& action, const NSObjectPtr& sender) override {
        // Refuses these three whatever the state of the field; other actions keep the base class's
        // rules, so cut and copy still work.
        if (action == "paste:" || action == "select:" || action == "selectAll:") return false;
        return UITextField::canPerformAction(action, sender);
    }
};

// Writes down what the field asks, and keeps the text to `maxCharacters`
// whole characters by refusing a change and setting the cut text itself.
class TextFieldTestDelegate : public UITextFieldDelegate {
public:
    struct Question {
        NSRange range;
        std::string replacement;
        bool operator==(const Question&) const = default;
    };

    std::vector<Question> questions;
    std::optional<std::size_t> maxCharacters;
    bool allowReturn = true;
    bool allowEnd = true;
    int returns = 0;
    int ends = 0;

    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                       const std::string& replacement) override {
        questions.push_back({range, replacement});
        if (!maxCharacters) return true;
        // Builds the text as it would be after the change, then counts whole characters, not
        // UTF-16 units. With a limit of 6, "pasted" at {3, 0} in "abc" gives nine characters; the
        // seventh starts at unit 6, so the field is set to "abcpas".
        std::string next = UTF16::replacing(field->text(), range, replacement);
        auto characters = NSString_ComposedCharacters::composedCharacterRanges(next);
        if (characters.size() <= *maxCharacters) return true;
        // The index is in range because there are more characters than the limit, and the first
        // one too many starts where the kept text ends. Returning false then stops the field from
        // applying the change on top of the cut text.
        field->setText(UTF16::substring(next, {0, characters[*maxCharacters].location}));
        return false;
    }
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) override {
        ++returns;
        return allowReturn;
    }
    bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>&) override { return allowEnd; }
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) override { ++ends; }
};

class TextFieldTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }

    template <class Field = UITextField>
    std::shared_ptr<Field> addField(CGRect frame = CGRectMake(20, 100, 300, 40)) {
        auto field = Field::create(frame);
        field->setDelegate(delegate);
        window->addSubview(field);
        return field;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TextFieldTestDelegate> delegate = std::make_shared<TextFieldTestDelegate>();
    Finger finger;
};

TEST_F(TextFieldTest, GuardedFieldRefusesPasteWhileTheDelegateTrimsWhatIsTyped) {
    auto guarded = addField<TextFieldTestGuardedField>();
    auto plain = addField(CGRectMake(20, 200, 300, 40));
    delegate->maxCharacters = 6;
    UIPasteboard::generalPasteboard()->setString("pasted");

    finger.tap(guarded);
    Finger::type("12345678");
    EXPECT_EQ(guarded->text(), "123456") << "the delegate cut the seventh character and refused the eighth";

    // With everything selected the guarded field offers cut and copy only;
    // the plain one pastes too.
    struct Case {
        std::shared_ptr<UITextField> field;
        std::vector<std::string> titles;
    };
    plain->setText("abc");
    for (const Case& c : {Case{guarded, {"剪切", "拷贝"}}, Case{plain, {"剪切", "拷贝", "粘贴"}}}) {
        finger.tap(c.field);
        // An empty selection would leave nothing to cut or copy, so the whole text is selected
        // between the tap that gives the focus and the long press that opens the menu.
        c.field->setSelectedRange({0, UTF16::length(c.field->text())});
        finger.longPress(c.field);
        auto menu = UIMenuController::sharedMenuController();
        ASSERT_TRUE(menu->isMenuVisible());
        EXPECT_EQ(menu->visibleTitles(), c.titles);
        finger.tap(CGPointMake(10, 600));
        EXPECT_FALSE(menu->isMenuVisible()) << "a touch elsewhere hides the menu";
    }

    finger.tap(guarded);
    // With no target given, the action looks for a taker starting at the focused field. The
    // guarded field declines and nobody else takes it, hence false.
    EXPECT_FALSE(UIApplication::sharedApplication()->sendAction("paste:", nullptr, nullptr, nullptr));
    EXPECT_EQ(guarded->text(), "123456");

    // A paste into the plain field is a change like typing: asked, then cut.
    finger.tap(plain);
    plain->setSelectedRange({3, 0});
    // Drops the questions from the typing above, so that only the paste is left to compare.
    delegate->questions.clear();
    finger.longPress(plain);
    EXPECT_TRUE(UIMenuController::sharedMenuController()->tapEntry("paste:"));
    EXPECT_EQ(delegate->questions, (std::vector<TextFieldTestDelegate::Question>{{{3, 0}, "pasted"}}));
    EXPECT_EQ(plain->text(), "abcpas");
}

// Ranges count UTF-16 units. After "a" the thumb goes in at {1, 0} and takes four units, so "b"
// goes in at {5, 0}. Deleting backward removes whole characters: first {5, 1}, then {1, 4}.
TEST_F(TextFieldTest, DelegateHearsUTF16RangesAcrossEmoji) {
    auto field = addField();
    finger.tap(field);
    Finger::type("a👍🏽b");  // the thumb with its skin tone is four UTF-16 units
    Finger::deleteBackward(2);
    // Set in code, so it adds no question to the list. The flag is two code points of two units
    // each; {0, 4} covers it exactly and leaves the "x" standing.
    field->setText("🇨🇳x");
    field->setSelectedRange({0, 4});
    Finger::type("c");

    using Q = TextFieldTestDelegate::Question;
    EXPECT_EQ(delegate->questions, (std::vector<Q>{{{0, 0}, "a"},
                                                   {{1, 0}, "👍🏽"},
                                                   {{5, 0}, "b"},
                                                   {{5, 1}, ""},
                                                   {{1, 4}, ""},
                                                   {{0, 4}, "c"}}));
    EXPECT_EQ(field->text(), "cx");
}

TEST_F(TextFieldTest, EditingEventsAndTheReturnKeyFollowThePersonOnly) {
    auto field = addField();
    auto recorder = ActionRecorder::create();
    field->addTarget(recorder, "changed:", UIControlEventEditingChanged);
    std::vector<NSObjectPtr> senders;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UITextFieldTextDidChangeNotification, nullptr,
        [&](const std::shared_ptr<NSNotification>& note) { senders.push_back(note->object()); });

    field->setText("code");
    EXPECT_EQ(recorder->count("changed:"), 0u) << "text set in code sends nothing";

    finger.tap(field);
    EXPECT_TRUE(field->isEditing());
    Finger::type("ab");
    Finger::deleteBackward();
    EXPECT_EQ(field->text(), "codea");
    // Two typed letters and one deletion make three changes; the earlier setText is not among
    // them.
    EXPECT_EQ(recorder->count("changed:"), 3u);
    EXPECT_EQ(senders, (std::vector<NSObjectPtr>(3, field)));

    // The return key: refused by the delegate it does nothing; allowed, it
    // ends editing only when somebody listens to did-end-on-exit.
    delegate->allowReturn = false;
    Finger::type("\n");
    // Added between the two returns: the first is refused and must leave the focus alone, the
    // second is allowed and needs this listener to end editing.
    field->addTarget(recorder, "exit:", UIControlEventEditingDidEndOnExit);
    EXPECT_TRUE(field->isFirstResponder());
    delegate->allowReturn = true;
    Finger::type("\n");
    EXPECT_EQ(delegate->returns, 2);
    EXPECT_EQ(recorder->count("exit:"), 1u);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "codea") << "the return key adds no line";
    // The observer block writes to the local senders by reference, so it has to be removed before
    // that vector goes away.
    NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}

TEST_F(TextFieldTest, EndEditingResignsAndForceOverridesARefusingDelegate) {
    auto field = addField();
    finger.tap(field);
    ASSERT_TRUE(field->isFirstResponder());

    delegate->allowEnd = false;
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isEditing());
    // Force skips the delegate's refusal but not its notice: didEndEditing still arrives, which
    // takes the count to 1.
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(delegate->ends, 1);

    delegate->allowEnd = true;
    finger.tap(field);
    EXPECT_TRUE(window->endEditing(false));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(delegate->ends, 2);

    // Leaving the window ends editing too.
    finger.tap(field);
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->ends, 3);
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(TextFieldTest, TheScreenShowsPlaceholderTextDotsClearButtonAndLeftView) {
    auto name = addField(CGRectMake(0, 0, 200, 40));
    name->setPlaceholder("请输入姓名");
    name->setClearButtonMode(UITextFieldViewModeWhileEditing);
    name->setLeftView(UIView::create(CGRectMake(0, 0, 15, 40)));
    name->setLeftViewMode(UITextFieldViewModeAlways);
    auto password = addField(CGRectMake(0, 50, 200, 40));
    password->setAttributedPlaceholder(NSAttributedString::create("密码", {}));
    password->setSecureTextEntry(true);
    // Six UTF-16 units but three whole characters, so the description shows three dots.
    password->setText("ab👍🏽");
    auto copyBefore = UIPasteboard::generalPasteboard()->changeCount();

    finger.tap(name);
    Finger::type("李");
    EXPECT_EQ(ViewTreeDescription::describe(*window),
              "UIWindow (0,0 375x667)\n"
              "  UITextField (0,0 200x40) \"李\" clear-button editing\n"
              "    UIView (0,0 15x40)\n"
              "  UITextField (0,50 200x40) \"•••\"\n");
    EXPECT_EQ(password->placeholder(), "密码");

    // Empties the name field, so its placeholder appears in the second description. The clear
    // button is gone there too, as its mode shows it only while editing.
    finger.tap(name->clearButton());
    finger.tap(password);
    // Selects "ab", because a copy with nothing selected could leave the pasteboard alone for
    // another reason.
    password->setSelectedRange({0, 2});
    password->performAction("copy:", nullptr);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->changeCount(), copyBefore) << "a secure field never copies";
    EXPECT_EQ(ViewTreeDescription::describe(*window),
              "UIWindow (0,0 375x667)\n"
              "  UITextField (0,0 200x40) placeholder \"请输入姓名\"\n"
              "    UIView (0,0 15x40)\n"
              "  UITextField (0,50 200x40) \"•••\" editing\n");
}

TEST_F(TextFieldTest, TextAndPlaceholderDrawInsideTheTextRect) {
    auto field = addField(CGRectMake(0, 0, 120, 30));
    window->setBackgroundColor(UIColor::whiteColor());
    field->setTextColor(UIColor::redColor());
    field->setLeftView(UIView::create(CGRectMake(0, 0, 30, 30)));
    field->setLeftViewMode(UITextFieldViewModeAlways);
    field->setText("abc");
    // Lays out and renders anew on each call, so a changed text or placeholder is in the picture.
    // It then counts the pixels that are not clear between two x positions over the field's 30
    // points of height.
    auto countInk = [&](double fromX, double toX) {
        field->layoutIfNeeded();
        auto image = render(field);
        int ink = 0;
        for (double y = 0; y < 30; ++y) {
            for (double x = fromX; x < toX; ++x) {
                if (pixelAt(image, x, y) != kClear) ++ink;
            }
        }
        return ink;
    };
    EXPECT_GT(countInk(30, 120), 20);
    // The left view has no colour of its own, so ink in the first 30 points could only be text
    // starting too far left.
    EXPECT_EQ(countInk(0, 30), 0) << "the left view's room stays clear";

    field->setText("");
    field->setPlaceholder("tip");
    EXPECT_GT(countInk(30, 120), 20) << "the placeholder draws while the text is empty";
}

}  // namespace
