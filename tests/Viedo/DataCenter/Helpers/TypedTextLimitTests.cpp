#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "DataCenter/Helpers/Common.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UITextField.h"
#include "UIWindow.h"

namespace {

// A screen's text-changed handler that passes the field through the limit
// and writes down each answer.
class TypedTextLimitTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        field = UITextField::create(CGRectMake(20, 100, 300, 40));
        window->addSubview(field);
        handler->onCall = [this](const ActionRecorder::Call&) { answers.push_back(Common::textFieldValue(field, pattern)); };
        field->addTarget(handler, "textChanged:", UIControlEventEditingChanged);
        Finger().tap(field);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> field;
    std::shared_ptr<ActionRecorder> handler = ActionRecorder::create();
    std::string pattern;
    std::vector<bool> answers;
};

TEST_F(TypedTextLimitTest, TypingIntoAFieldLosesWholeCharactersUntilTheTextMatches) {
    pattern = "^[0-9]{0,4}";
    Finger::type("12👍🏽3");
    EXPECT_EQ(field->text(), "123") << "the thumb went with its skin tone";
    Finger::type("45");
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, true, true, false}));
    EXPECT_EQ(handler->count("textChanged:"), 6u) << "the cut sends no change of its own";

    // A dot matches one code point: the flag's two regional indicators
    // would fit one at a time, yet the flag leaves whole.
    pattern = ".{0,3}";
    field->setText("ab");
    Finger::type("🇨🇳");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->selectedRange(), NSMakeRange(2, 0));

    // A pattern the empty text fails leaves an empty field.
    pattern = "[0-9]+";
    Finger::type("x");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(answers.back());
    EXPECT_FALSE(Common::textFieldValue(nullptr, pattern));
}

}  // namespace
