#pragma once
// What a text view asks and tells its delegate beyond scrolling. Every
// method is optional; the defaults let everything happen.
#include <memory>
#include <string>

#include "UIScrollViewDelegate.h"
#include "UTF16.h"

class UITextView;

class UITextViewDelegate : public virtual UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) { (void)textView; }
    virtual bool textViewShouldEndEditing(const std::shared_ptr<UITextView>& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) { (void)textView; }
    // Asked before typing (marked text included), deleting or pasting.
    virtual bool shouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                         const std::string& replacementText) {
        (void)textView;
        (void)range;
        (void)replacementText;
        return true;
    }
    // After the person changed the text (not after text set in code).
    virtual void textViewDidChange(const std::shared_ptr<UITextView>& textView) { (void)textView; }
    virtual void textViewDidChangeSelection(const std::shared_ptr<UITextView>& textView) { (void)textView; }
};
