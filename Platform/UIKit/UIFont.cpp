/*
 * Builds fonts from a system family or a given name, translating between numeric weights and style
 * suffixes. The factories all end in make, and none of them checks that the family is installed.
 * System fonts take their family from systemFontFamily at the moment they are made, so changing
 * the family later leaves existing fonts as they were. Metrics are not stored: each call asks the
 * current layout engine.
 */
#include "UIFont.h"

#include "Settings.h"

#include <mutex>
#include <optional>
#include <utility>

#include "TextLayoutEngine.h"

namespace {

// Function-local statics, here and in chosenFamily, are constructed on first use, so a font asked
// for during static initialization finds them ready.
std::mutex& familyMutex() {
    static std::mutex mutex;
    return mutex;
}

// The family tests and the app chose; until then the settings name it.
std::optional<std::string>& chosenFamily() {
    static std::optional<std::string> family;
    return family;
}

// Works by thresholds, so a weight between two named ones still gets a suffix: 0.35 is under
// Bold's 0.4 and gives "Semibold", while -0.7 is over UltraLight's -0.8 and gives "Thin". Italics
// have just two names, split at Semibold.
const char* weightName(UIFontWeight weight, bool italic) {
    if (italic) return weight >= UIFontWeightSemibold ? "BoldItalic" : "Italic";
    if (weight <= UIFontWeightThin) return weight <= UIFontWeightUltraLight ? "UltraLight" : "Thin";
    if (weight <= UIFontWeightLight) return "Light";
    if (weight < UIFontWeightMedium) return "Regular";
    if (weight < UIFontWeightSemibold) return "Medium";
    if (weight < UIFontWeightBold) return "Semibold";
    if (weight < UIFontWeightHeavy) return "Bold";
    return weight < UIFontWeightBlack ? "Heavy" : "Black";
}

struct Style {
    const char* suffix;
    UIFontWeight weight;
    bool italic;
};

// Style suffixes of font names, longest first where one contains another.
constexpr Style kStyles[] = {
    {"UltraLight", UIFontWeightUltraLight, false}, {"BoldItalic", UIFontWeightBold, true},
    {"SemiBold", UIFontWeightSemibold, false},     {"Semibold", UIFontWeightSemibold, false},
    {"Medium", UIFontWeightMedium, false},         {"Italic", UIFontWeightRegular, true},
    {"Oblique", UIFontWeightRegular, true},        {"Light", UIFontWeightLight, false},
    {"Thin", UIFontWeightThin, false},             {"Heavy", UIFontWeightHeavy, false},
    {"Black", UIFontWeightBlack, false},           {"Bold", UIFontWeightBold, false},
};

}  // namespace

void UIFont::setSystemFontFamily(const std::string& family) {
    std::lock_guard lock(familyMutex());
    chosenFamily() = family;
}

std::string UIFont::systemFontFamily() {
    {
        std::lock_guard lock(familyMutex());
        // The string is copied while the lock is held, because setSystemFontFamily may replace it
        // from another thread.
        if (chosenFamily()) return *chosenFamily();
    }
    // Read without the lock held: the settings are a singleton, and a
    // singleton being made (a shared HUD with its label) may ask for a font
    // while the registry is locked.
    std::string configured = Settings::sharedSettings()->stringForKey(SettingsKey::systemFontFamily);
    // Only an empty setting falls back to the default; a family chosen through setSystemFontFamily
    // has already been returned above, whatever it holds.
    return configured.empty() ? std::string("Noto Sans CJK SC") : configured;
}

UIFontPtr UIFont::make(std::string family, std::string name, double size, UIFontWeight weight, bool italic) {
    auto font = createObject<UIFont>();
    font->family_ = std::move(family);
    font->name_ = std::move(name);
    font->size_ = size;
    font->weight_ = weight;
    font->italic_ = italic;
    return font;
}

UIFontPtr UIFont::systemFontOfSize(double size) {
    return systemFontOfSizeWeight(size, UIFontWeightRegular);
}

UIFontPtr UIFont::systemFontOfSizeWeight(double size, UIFontWeight weight) {
    auto family = systemFontFamily();
    // The name has to be built before the return, which moves family away.
    auto name = family + "-" + weightName(weight, false);
    return make(std::move(family), std::move(name), size, weight, false);
}

UIFontPtr UIFont::boldSystemFontOfSize(double size) {
    return systemFontOfSizeWeight(size, UIFontWeightBold);
}

UIFontPtr UIFont::italicSystemFontOfSize(double size) {
    auto family = systemFontFamily();
    auto name = family + "-Italic";
    return make(std::move(family), std::move(name), size, UIFontWeightRegular, true);
}

UIFontPtr UIFont::fontWithName(const std::string& name, double size) {
    if (name.empty()) return nullptr;
    std::string family = name;
    UIFontWeight weight = UIFontWeightRegular;
    bool italic = false;
    // Splitting at the last hyphen lets a family contain hyphens: "My-Face-Bold" gives family
    // "My-Face" and weight Bold. A name whose only hyphen comes first stays whole, so the family
    // is not empty.
    auto hyphen = name.rfind('-');
    if (hyphen != std::string::npos && hyphen > 0) {
        family = name.substr(0, hyphen);
        std::string style = name.substr(hyphen + 1);
        for (const auto& candidate : kStyles) {
            // The first table entry found anywhere in the style wins, so "BoldItalicMT" stops at
            // BoldItalic before Italic or Bold is tried. An unknown style is still cut from the
            // family but leaves the font regular and upright.
            if (style.find(candidate.suffix) != std::string::npos) {
                weight = candidate.weight;
                italic = candidate.italic;
                break;
            }
        }
    }
    return make(std::move(family), name, size, weight, italic);
}

UIFontPtr UIFont::fontWithSize(double size) const {
    return make(family_, name_, size, weight_, italic_);
}

double UIFont::ascender() const { return TextLayoutEngine::current()->metricsOfFont(*this).ascender; }
double UIFont::descender() const { return TextLayoutEngine::current()->metricsOfFont(*this).descender; }
double UIFont::lineHeight() const { return TextLayoutEngine::current()->metricsOfFont(*this).lineHeight; }
double UIFont::leading() const { return TextLayoutEngine::current()->metricsOfFont(*this).leading; }
double UIFont::capHeight() const { return TextLayoutEngine::current()->metricsOfFont(*this).capHeight; }
double UIFont::xHeight() const { return TextLayoutEngine::current()->metricsOfFont(*this).xHeight; }

// Sizes and weights are compared exactly, and the name counts too: "X-SemiBold" and "X-Semibold"
// share family and weight yet are not equal.
bool UIFont::isEqual(const UIFont& other) const {
    return family_ == other.family_ && name_ == other.name_ && size_ == other.size_ && weight_ == other.weight_ &&
           italic_ == other.italic_;
}
