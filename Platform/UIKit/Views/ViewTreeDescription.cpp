/*
 * Walks a view tree depth first, appending to one shared string. describeInto writes the indent,
 * class and frame, then probes the view with dynamic_cast for each kind it knows and adds what
 * that kind shows. It then recurses into the subviews, unless the view is invisible or
 * describedControlState has already summed it up. The remaining helpers format numbers, text and
 * images, and recognise a button's own parts.
 */
#include "ViewTreeDescription.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIPageControl.h"
#include "UIPickerView.h"
#include "UIProgressView.h"
#include "UISlider.h"
#include "UISwitch.h"
#include "UITextField.h"
#include "UITextView.h"
#include "UIViewController.h"

namespace {

std::string describedNumber(double value) {
    // Rounding first turns -0.001 into negative zero, which the next line can then replace with
    // plain zero.
    double rounded = std::round(value * 100) / 100;
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    std::string result = text;
    while (result.back() == '0') result.pop_back();
    // The dot stops the loop above from eating zeros of the whole part: 100 goes from "100.00" to
    // "100." to "100", and 2.5 from "2.50" to "2.5".
    if (result.back() == '.') result.pop_back();
    return result;
}

std::string quotedText(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        // Quotes and backslashes get a backslash, and a newline becomes two characters so that a
        // view stays on one line. Other bytes pass through, which keeps UTF-8 intact since its
        // multibyte sequences contain no ASCII bytes.
        if (c == '"' || c == '\\') result += '\\';
        if (c == '\n') result += "\\n";
        else result += c;
    }
    return result + "\"";
}

std::string describedImage(const UIImagePtr& image) {
    // The image must not be null; callers test it first.
    if (!image->name().empty()) return quotedText(image->name());
    return describedNumber(image->size().width) + "x" + describedNumber(image->size().height);
}

// The label and image views a button makes for its own title and images.
bool isButtonPart(const UIButton& button, const UIView& child) {
    // Parts are recognised by what they show, not by identity. A child with subviews of its own
    // does not count as a part, a label must carry the current title (empty text if there is
    // none), and an image view must be empty or hold the very image object the button now uses.
    if (!child.subviews().empty()) return false;
    if (auto label = dynamic_cast<const UILabel*>(&child)) return label->text() == button.currentTitle().value_or("");
    if (auto imageView = dynamic_cast<const UIImageView*>(&child)) {
        const auto& image = imageView->image();
        return !image || image == button.currentImage() || image == button.currentBackgroundImage();
    }
    return false;
}

// What a control that draws itself with parts of its own shows; its parts
// are not listed.
std::optional<std::string> describedControlState(const UIView& view) {
    // Each state starts with a space so that it can be appended as it is. Returning one at all
    // also tells describeInto to skip the subviews.
    if (auto control = dynamic_cast<const UISwitch*>(&view)) return control->isOn() ? " on" : " off";
    if (auto slider = dynamic_cast<const UISlider*>(&view)) return " value " + describedNumber(slider->value());
    if (auto progress = dynamic_cast<const UIProgressView*>(&view)) {
        return " progress " + describedNumber(progress->progress());
    }
    if (auto pages = dynamic_cast<const UIPageControl*>(&view)) {
        // Pages count from zero, so currentPage 1 of 5 reads "page 2 of 5".
        return " page " + std::to_string(pages->currentPage() + 1) + " of " + std::to_string(pages->numberOfPages());
    }
    if (auto picker = dynamic_cast<const UIPickerView*>(&view)) {
        std::string text = " selected";
        for (int64_t component = 0; component < picker->numberOfComponents(); ++component) {
            int64_t row = picker->selectedRowInComponent(component);
            auto label = std::dynamic_pointer_cast<UILabel>(picker->viewForRow(row, component));
            // A row whose view is not a label is given by its zero-based number.
            text += " " + (label ? quotedText(label->text()) : std::to_string(row));
        }
        return text;
    }
    return std::nullopt;
}

void describeInto(const UIView& view, int depth, std::string& out) {
    CGRect frame = view.frame();
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += view.className() + " (" + describedNumber(frame.origin.x) + "," + describedNumber(frame.origin.y) + " " +
           describedNumber(frame.size.width) + "x" + describedNumber(frame.size.height) + ")";
    // The root view of a controller has that controller as its next responder; a window answers
    // with the application and so gets no brackets.
    if (auto controller = dynamic_cast<const UIViewController*>(view.nextResponder().get())) {
        out += " [" + controller->className() + "]";
    }

    auto button = dynamic_cast<const UIButton*>(&view);
    if (auto label = dynamic_cast<const UILabel*>(&view); label && !label->text().empty()) {
        out += " " + quotedText(label->text());
    }
    if (button) {
        if (auto title = button->currentTitle(); title && !title->empty()) out += " " + quotedText(*title);
        if (auto image = button->currentImage()) out += " image " + describedImage(image);
        if (auto background = button->currentBackgroundImage()) out += " background " + describedImage(background);
    }
    auto textField = dynamic_cast<const UITextField*>(&view);
    if (textField) {
        // The placeholder is dereferenced only when the field reports showing it. Otherwise the
        // real text decides whether anything is printed, but displayedText is what gets printed,
        // so secure input stays masked.
        if (textField->isShowingPlaceholder()) out += " placeholder " + quotedText(*textField->placeholder());
        else if (!textField->text().empty()) out += " " + quotedText(textField->displayedText());
        if (textField->isShowingClearButton()) out += " clear-button";
        if (textField->isEditing()) out += " editing";
    }
    auto textView = dynamic_cast<const UITextView*>(&view);
    if (textView) {
        if (!textView->text().empty()) out += " " + quotedText(textView->text());
        if (textView->isEditing()) out += " editing";
    }
    if (auto imageView = dynamic_cast<const UIImageView*>(&view); imageView && imageView->displayedImage()) {
        out += " image " + describedImage(imageView->displayedImage());
    }
    auto controlState = describedControlState(view);
    if (controlState) out += *controlState;
    if (auto control = dynamic_cast<const UIControl*>(&view)) {
        if (control->isSelected()) out += " selected";
        if (control->isHighlighted()) out += " highlighted";
        if (!control->isEnabled()) out += " disabled";
    }
    bool invisible = false;
    // Hidden is tested first, so a hidden view with zero alpha says only "hidden". Alpha of 0.01
    // or less prints as 0 and ends the walk here, while 0.5 prints as "alpha 0.5" and the subviews
    // follow.
    if (view.isHidden()) {
        out += " hidden";
        invisible = true;
    } else if (view.alpha() <= 0.01) {
        out += " alpha 0";
        invisible = true;
    } else if (view.alpha() < 1) {
        out += " alpha " + describedNumber(view.alpha());
    }
    out += "\n";
    if (invisible || controlState) return;
    for (const auto& child : view.subviews()) {
        // Skipping a part drops its whole subtree.
        if (button && isButtonPart(*button, *child)) continue;
        if ((textField && textField->isOwnPart(*child)) || (textView && textView->isOwnPart(*child))) continue;
        describeInto(*child, depth + 1, out);
    }
}

}  // namespace

std::string ViewTreeDescription::describe(const UIView& view) {
    std::string out;
    describeInto(view, 0, out);
    return out;
}
