#pragma once
// The deterministic layout engine of unit tests. Every character advances
// half its font size, a wide (CJK, full-width) character its whole size; the
// ascender is 0.9, the descender -0.3 and the line height 1.2 of the size.
// Words wrap after spaces and hyphens and around wide characters. It draws
// each visible character as a filled box in its colour, so pixels show
// where text went.
#include "TextLayoutEngine.h"

class FixedTextEngine : public TextLayoutEngine {
public:
    static constexpr double kNarrowAdvance = 0.5;
    static constexpr double kWideAdvance = 1.0;
    static constexpr double kAscender = 0.9;
    static constexpr double kDescender = -0.3;
    static constexpr double kCapHeight = 0.7;
    static constexpr double kXHeight = 0.5;

    FontMetrics metricsOfFont(const UIFont& font) override;
    std::shared_ptr<TextLayout> layout(const NSAttributedString& text, const TextLayoutOptions& options) override;
};
