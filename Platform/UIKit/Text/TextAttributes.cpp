#include "TextAttributes.h"

namespace {

template <class T>
std::shared_ptr<T> objectAttribute(const NSAttributes& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : it->second.objectAs<T>();
}

}  // namespace

namespace TextAttributes {

UIFontPtr font(const NSAttributes& attributes) { return objectAttribute<UIFont>(attributes, NSFontAttributeName); }

UIColorPtr foregroundColor(const NSAttributes& attributes) {
    return objectAttribute<UIColor>(attributes, NSForegroundColorAttributeName);
}

UIColorPtr backgroundColor(const NSAttributes& attributes) {
    return objectAttribute<UIColor>(attributes, NSBackgroundColorAttributeName);
}

NSParagraphStylePtr paragraphStyle(const NSAttributes& attributes) {
    return objectAttribute<NSParagraphStyle>(attributes, NSParagraphStyleAttributeName);
}

NSTextAttachmentPtr attachment(const NSAttributes& attributes) {
    return objectAttribute<NSTextAttachment>(attributes, NSAttachmentAttributeName);
}

double number(const NSAttributes& attributes, const std::string& name) {
    auto it = attributes.find(name);
    if (it == attributes.end() || !it->second.isJson() || !it->second.json().is_number()) return 0;
    return it->second.json().get<double>();
}

UIFontPtr defaultFont() {
    return UIFont::systemFontOfSize(12);
}

}  // namespace TextAttributes
