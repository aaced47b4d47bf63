#pragma once
// A font: a family, a weight, upright or italic, and a size in points. The
// system font's family is a setting (systemFontFamily). Metrics come from the
// current text layout engine, so they agree with measurement and drawing.
#include <memory>
#include <string>

#include "NSObject.h"

class UIFont;
using UIFontPtr = std::shared_ptr<UIFont>;

using UIFontWeight = double;
inline constexpr UIFontWeight UIFontWeightUltraLight = -0.8;
inline constexpr UIFontWeight UIFontWeightThin = -0.6;
inline constexpr UIFontWeight UIFontWeightLight = -0.4;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;
inline constexpr UIFontWeight UIFontWeightHeavy = 0.56;
inline constexpr UIFontWeight UIFontWeightBlack = 0.62;

class UIFont : public NSObject {
public:
    static UIFontPtr systemFontOfSize(double size);
    static UIFontPtr systemFontOfSizeWeight(double size, UIFontWeight weight);
    static UIFontPtr boldSystemFontOfSize(double size);
    static UIFontPtr italicSystemFontOfSize(double size);
    // A named font such as "Family-BoldItalic": the part before the last
    // hyphen is the family, the part after it the weight and slant. Null for
    // an empty name. A family that is not installed falls back when drawn.
    static UIFontPtr fontWithName(const std::string& name, double size);

    UIFontPtr fontWithSize(double size) const;

    const std::string& familyName() const { return family_; }
    const std::string& fontName() const { return name_; }
    double pointSize() const { return size_; }
    UIFontWeight weight() const { return weight_; }
    bool isItalic() const { return italic_; }

    double ascender() const;
    double descender() const;  // negative: below the baseline
    double lineHeight() const;
    double leading() const;
    double capHeight() const;
    double xHeight() const;

    bool isEqual(const UIFont& other) const;

    // The family of the system font (a setting; "Noto Sans CJK SC" unless set).
    static void setSystemFontFamily(const std::string& family);
    static std::string systemFontFamily();

private:
    std::string family_;
    std::string name_;
    double size_ = 0;
    UIFontWeight weight_ = UIFontWeightRegular;
    bool italic_ = false;

    static UIFontPtr make(std::string family, std::string name, double size, UIFontWeight weight, bool italic);
};
