#pragma once
// Attributed text that can be edited. Ranges are UTF-16 and clamped to the
// text.
#include "NSAttributedString.h"

class NSMutableAttributedString : public NSAttributedString {
public:
    static NSMutableAttributedStringPtr create(const std::string& text, const NSAttributes& attributes = {});

    void addAttribute(const std::string& name, const Value& value, NSRange range);
    void addAttributes(const NSAttributes& attributes, NSRange range);
    void setAttributes(const NSAttributes& attributes, NSRange range);
    void removeAttribute(const std::string& name, NSRange range);

    // New characters take the attributes of the first replaced character,
    // else of the one before, else of the one after.
    void replaceCharactersInRange(NSRange range, const std::string& text);
    void replaceCharactersInRangeWithAttributedString(NSRange range, const NSAttributedString& text);
    void insertAttributedString(const NSAttributedString& text, std::size_t location);
    void appendAttributedString(const NSAttributedString& text);
    void deleteCharactersInRange(NSRange range);
    void setAttributedString(const NSAttributedString& text);

    NSAttributedStringPtr copy() const;

private:
    template <class Change>
    void changeAttributes(NSRange range, Change change);
};
