#pragma once
// The one interface behind text measurement and drawing. Two engines: Pango
// with the CJK font loaded from a fixed file (the app and rendering tests),
// and a deterministic one whose figures never move (unit tests).
#include <memory>

#include "TextLayout.h"

class NSAttributedString;
class UIFont;

struct FontMetrics {
    double ascender = 0;
    double descender = 0;  // negative
    double lineHeight = 0;
    double leading = 0;
    double capHeight = 0;
    double xHeight = 0;
};

class TextLayoutEngine {
public:
    virtual ~TextLayoutEngine() = default;

    virtual FontMetrics metricsOfFont(const UIFont& font) = 0;
    // Lays out without shrinking fonts; layoutText adds that.
    virtual std::shared_ptr<TextLayout> layout(const NSAttributedString& text, const TextLayoutOptions& options) = 0;

    // The engine everything uses (Pango unless set).
    static std::shared_ptr<TextLayoutEngine> current();
    static void setCurrent(std::shared_ptr<TextLayoutEngine> engine);
    static std::shared_ptr<TextLayoutEngine> pango();
    static std::shared_ptr<TextLayoutEngine> fixed();
    // Builds the Pango engine and loads its fonts on a thread of its own, so
    // the main thread's first text (which waits for it) comes sooner.
    static void preparePangoInBackground();
};

// Lays out with the current engine; with a minimum scale factor, finds the
// largest font scale at which nothing is cut.
std::shared_ptr<TextLayout> layoutText(const NSAttributedString& text, const TextLayoutOptions& options);

// The line-break mode in force and whether the last line of cut text takes
// the rest of its paragraph and an ellipsis; shared by the engines.
struct TruncationRule {
    NSLineBreakMode mode = NSLineBreakByWordWrapping;
    bool ellipsis = false;  // an ellipsis ends the last kept line when text is cut
    bool singleLine = false;  // one unwrapped line, clipped or ellipsized at the width
    bool charWrapping = false;
};
TruncationRule truncationRule(const NSAttributedString& text, const TextLayoutOptions& options);
