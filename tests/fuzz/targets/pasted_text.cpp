// Text another app left on the pasteboard (the input), pasted through the
// edit menu's action: into a plain text field it arrives whole with the
// caret after it, and cut and pasted again it comes back the same; into
// the publish form's description it is cut to the description's limit in
// whole characters, and the count shows what is kept.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "FuzzAppWindow.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "NSRunLoop.h"
#include "NSString+Trimming.h"
#include "NSURL.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UIApplication.h"
#include "UILabel.h"
#include "UIPasteboard.h"
#include "UITextField.h"
#include "UITextView.h"
#include "UIWindow.h"
#include "UTF16.h"

namespace {

// One input is pasted twice in the same app window, first into a plain field and then into the
// publish form, each time through the general pasteboard and the first responder. The plain field
// therefore gives up its focus and leaves the window before the form is pushed. isUTF8 tells valid
// text by a round trip through UTF-16, so that a character cut in half is not confused with input
// that was broken from the start.
bool isUTF8(const std::string& text) { return UTF16::toUTF8(UTF16::fromUTF8(text)) == text; }

// With no target named, the action goes to the first responder, so the receiving view must have
// focus before this is called. The result tells whether the action was taken.
bool pasteIntoFirstResponder() { return UIApplication::sharedApplication()->sendAction("paste:", nullptr, nullptr, nullptr); }

void checkPlainField(const std::shared_ptr<UIWindow>& window, const std::string& pasted) {
    auto field = UITextField::create(CGRectMake(10, 100, 300, 40));
    window->addSubview(field);
    field->becomeFirstResponder();
    UIPasteboard::generalPasteboard()->setString(pasted);
    FUZZ_CHECK(pasteIntoFirstResponder(), "a paste into a plain field refused");
    FUZZ_CHECK(field->text() == pasted, "a paste arrives otherwise than it was copied");
    // The caret counts UTF-16 units, not bytes: an emoji of four UTF-8 bytes moves it by 2.
    FUZZ_CHECK(field->selectedRange() == NSMakeRange(UTF16::length(pasted), 0), "the caret is not after the paste");

    field->selectAll(nullptr);
    field->cut(nullptr);
    FUZZ_CHECK(field->text().empty(), "a cut of everything leaves text");
    // For an empty input, a pasteboard with no string counts the same as one holding an empty
    // string.
    FUZZ_CHECK(UIPasteboard::generalPasteboard()->string().value_or("") == pasted, "a cut keeps other text");
    FUZZ_CHECK(pasteIntoFirstResponder() && field->text() == pasted, "a cut text pastes back otherwise");
    field->resignFirstResponder();
    field->removeFromSuperview();
}

void checkDescription(const std::shared_ptr<UINavigationController>& navigation, const std::string& pasted) {
    auto form = ZUVPublishViewController::create();
    form->setCaptured(true);
    form->setUrl(NSURL::fileURLWithPath("/nonexistent/take.mp4"));
    navigation->pushViewController(form, false);
    NSRunLoop::mainRunLoop().advance(1);
    auto description = form->comment();
    FUZZ_CHECK(description && description->becomeFirstResponder(), "the description takes no input");
    UIPasteboard::generalPasteboard()->setString(pasted);
    // Unlike in the plain field, the result is not checked: only what the description then holds
    // matters.
    pasteIntoFirstResponder();
    const std::string& kept = description->text();
    // Limit and count apply to the trimmed text, so the kept text may itself be longer: two spaces
    // and "abc" count as 3.
    const std::size_t keptLength = UTF16::length(NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(kept));
    FUZZ_CHECK(keptLength <= ZUVPublishViewController::kDescriptionLimit, "a description past its limit");
    if (isUTF8(pasted)) FUZZ_CHECK(isUTF8(kept), "a description cut inside a character");
    if (!pasted.empty())
        FUZZ_CHECK(form->characterCountLabel()->text() == std::to_string(keptLength), "a count of other text");
    description->resignFirstResponder();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string pasted(reinterpret_cast<const char*>(data), size);
    registerViedoClasses();
    {
        // The inner scope destroys the window and its controllers before finishInput runs.
        FuzzAppWindow app;
        checkPlainField(app.window, pasted);
        checkDescription(app.navigation, pasted);
    }
    FuzzEnvironment::finishInput();
    return 0;
}
