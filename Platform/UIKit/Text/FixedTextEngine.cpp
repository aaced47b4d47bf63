/*
 * Lays out and draws text with fixed proportions: an advance comes from the font size, the
 * character's East Asian width and the kerning, and drawing fills blocks in place of letter
 * shapes. layout turns the text into glyphs, breaks them into spans, stacks the lines that fit,
 * ellipsizes the last one if needed and then aligns them. The FixedTextLayout it returns owns
 * glyphs, attribute runs and placed lines, so hit tests and drawing need no text. These refer to
 * one another by index, so the vectors must not be reordered or trimmed separately.
 */
#include "FixedTextEngine.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "NSAttributedString.h"
#include "UIFont.h"

namespace {

// Marks a Placed entry that stands for the ellipsis and not for a glyph; it has to be tested
// before the value is used as an index.
constexpr std::size_t kEllipsis = std::numeric_limits<std::size_t>::max();
constexpr char32_t kEllipsisCharacter = 0x2026;

// One entry per code point. Glyph positions and UTF-16 offsets drift apart after a surrogate pair,
// so ranges given to callers are built from index.
struct Glyph {
    std::size_t index = 0;  // UTF-16 offset of the character
    char32_t code = 0;
    double advance = 0;
    double ascent = 0;
    double descent = 0;  // positive
    double fontSize = 0;
    bool space = false;
    bool newline = false;
    bool wide = false;
    bool breaksAfter = false;
    std::size_t run = 0;  // index of its attributes
};

// One item on a line, with x measured from the line's left edge before alignment.
struct Placed {
    double x = 0;
    double advance = 0;
    std::size_t glyph = kEllipsis;
};

struct PlacedLine {
    std::vector<Placed> glyphs;
    double width = 0;  // without trailing spaces
    double top = 0;
    double height = 0;
};

// Ambiguous-width characters count as narrow, and the ellipsis U+2026 is one of them.
bool isWide(char32_t code) {
    auto width = u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

// Line breaks and control characters take no room. A tab gets one narrow advance; there are no tab
// stops.
double advanceFor(char32_t code, double size) {
    if (code == '\n' || code == 0x2028 || code == 0x2029) return 0;
    if (code < 0x20 && code != '\t') return 0;
    return size * (isWide(code) ? FixedTextEngine::kWideAdvance : FixedTextEngine::kNarrowAdvance);
}

// Walks back over trailing spaces and newlines, so they do not shift centred or right-aligned
// text. An ellipsis stops the walk and counts in full; a line of spaces alone has width 0.
double usedWidth(const std::vector<Placed>& placed, const std::vector<Glyph>& glyphs) {
    std::size_t end = placed.size();
    while (end > 0 && placed[end - 1].glyph != kEllipsis &&
           (glyphs[placed[end - 1].glyph].space || glyphs[placed[end - 1].glyph].newline)) {
        --end;
    }
    return end == 0 ? 0 : placed[end - 1].x + placed[end - 1].advance;
}

std::vector<Placed> placeSequence(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
    std::vector<Placed> placed;
    double x = 0;
    for (std::size_t i = begin; i < end; ++i) {
        placed.push_back({x, glyphs[i].advance, i});
        x += glyphs[i].advance;
    }
    return placed;
}

// lines_ and placed_ run in parallel: entry k of both describes the same line.
class FixedTextLayout : public TextLayout {
public:
    FixedTextLayout(std::vector<Glyph> glyphs, std::vector<NSAttributes> runs, std::vector<PlacedLine> placed,
                    std::vector<TextLine> lines, CGSize used, bool truncated)
        : glyphs_(std::move(glyphs)), runs_(std::move(runs)), placed_(std::move(placed)) {
        lines_ = std::move(lines);
        usedSize_ = used;
        truncated_ = truncated;
    }

    // Lines and glyphs are half-open intervals, so a point on a shared edge belongs to the later
    // one. Points in the gap between lines, beside the text or on an ellipsis give NSNotFound.
    std::size_t characterIndexAtPoint(CGPoint point) const override {
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            const CGRect& rect = lines_[k].rect;
            if (point.y < rect.origin.y || point.y >= rect.origin.y + rect.size.height) continue;
            double x = point.x - rect.origin.x;
            for (const auto& placed : placed_[k].glyphs) {
                if (x >= placed.x && x < placed.x + placed.advance) {
                    return placed.glyph == kEllipsis ? NSNotFound : glyphs_[placed.glyph].index;
                }
            }
            return NSNotFound;
        }
        return NSNotFound;
    }

    void draw(CGContext& context, CGPoint origin) const override {
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            const TextLine& line = lines_[k];
            double lineX = origin.x + line.rect.origin.x;
            double baseline = origin.y + line.baseline;
            const auto& placedGlyphs = placed_[k].glyphs;
            for (std::size_t p = 0; p < placedGlyphs.size(); ++p) {
                const Placed& placed = placedGlyphs[p];
                // An ellipsis takes the look of the character before it (or after it).
                std::size_t source = placed.glyph;
                if (source == kEllipsis) {
                    source = p > 0 ? placedGlyphs[p - 1].glyph : p + 1 < placedGlyphs.size() ? placedGlyphs[p + 1].glyph : 0;
                    // An ellipsis alone on its line has no neighbour, so the first glyph of the
                    // text lends its look.
                    if (source == kEllipsis || source >= glyphs_.size()) source = 0;
                }
                if (glyphs_.empty()) return;
                const Glyph& glyph = glyphs_[source];
                const NSAttributes& attributes = runs_[glyph.run];
                drawGlyph(context, placed, glyph, attributes, lineX + placed.x, baseline, origin.y + line.rect.origin.y,
                          line.rect.size.height);
            }
        }
    }

private:
    std::vector<Glyph> glyphs_;
    std::vector<NSAttributes> runs_;
    std::vector<PlacedLine> placed_;

    static void fill(CGContext& context, const UIColorPtr& color, CGRect rect) {
        context.setFillColor(color);
        context.fillRect(rect);
    }

    // Paints the background first, so that glyph, underline and strikethrough lie over it.
    // Ellipsis and attachment return early and get neither line.
    void drawGlyph(CGContext& context, const Placed& placed, const Glyph& glyph, const NSAttributes& attributes,
                   double x, double baseline, double top, double lineHeight) const {
        double size = glyph.fontSize;
        auto color = TextAttributes::foregroundColor(attributes);
        if (!color) color = UIColor::blackColor();
        if (auto background = TextAttributes::backgroundColor(attributes)) {
            fill(context, background, CGRectMake(x, top, placed.advance, lineHeight));
        }
        if (placed.glyph == kEllipsis) {
            for (double dot : {0.2, 0.45, 0.7}) {
                fill(context, color, CGRectMake(x + placed.advance * dot, baseline - size * 0.1, size * 0.1, size * 0.1));
            }
            return;
        }
        if (auto attachment = TextAttributes::attachment(attributes); attachment && glyph.code == NSAttachmentCharacter) {
            CGRect bounds = attachment->effectiveBounds();
            if (attachment->image) {
                // Attachment bounds count upwards from the baseline while y grows downwards here.
                // With origin.y -4, height 20 and the baseline at 30, the image spans y 14 to 34,
                // which matches the ascent of 16 and descent of 4 set in makeGlyphs.
                context.drawImage(CGRectMake(x, baseline - bounds.origin.y - bounds.size.height, bounds.size.width,
                                             bounds.size.height),
                                  *attachment->image->cgImage());
            }
            return;
        }
        if (!glyph.space && !glyph.newline && placed.advance > 0) {
            double cap = size * FixedTextEngine::kCapHeight;
            // A solid block of cap height stands for the character; the 10 percent left free on
            // each side keeps neighbours apart.
            fill(context, color, CGRectMake(x + placed.advance * 0.1, baseline - cap, placed.advance * 0.8, cap));
        }
        // The lines scale with the font but never get thinner than half a point, the limit reached
        // at size 10.
        double thickness = std::max(0.5, size * 0.05);
        if (TextAttributes::number(attributes, NSUnderlineStyleAttributeName) != 0) {
            fill(context, color, CGRectMake(x, baseline + size * 0.1, placed.advance, thickness));
        }
        if (TextAttributes::number(attributes, NSStrikethroughStyleAttributeName) != 0) {
            fill(context, color, CGRectMake(x, baseline - size * 0.35, placed.advance, thickness));
        }
    }
};

// Decodes the text run by run. Each run's attributes are appended to runs before its glyphs are
// made, so runs.size() - 1 is the index they store.
std::vector<Glyph> makeGlyphs(const NSAttributedString& text, std::vector<NSAttributes>& runs) {
    std::vector<Glyph> glyphs;
    std::u16string units = UTF16::fromUTF8(text.string());
    text.enumerateAttributesInRange({0, text.length()}, [&](const NSAttributes& attributes, NSRange range) {
        runs.push_back(attributes);
        auto font = TextAttributes::font(attributes);
        double size = font ? font->pointSize() : TextAttributes::defaultFont()->pointSize();
        double kern = TextAttributes::number(attributes, NSKernAttributeName);
        auto attachment = TextAttributes::attachment(attributes);
        for (std::size_t i = range.location; i < NSMaxRange(range) && i < units.size();) {
            Glyph glyph;
            glyph.index = i;
            char32_t code = units[i];
            std::size_t count = 1;
            // Joins a surrogate pair into one code point: 0xD83D 0xDE00 becomes 0x10000 + 0xF400 +
            // 0x200 = 0x1F600. A lone surrogate stays a glyph of its own.
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                count = 2;
            }
            glyph.code = code;
            glyph.fontSize = size;
            glyph.run = runs.size() - 1;
            // In a CR LF pair only the LF counts as the newline, so the pair ends one line and not
            // two.
            glyph.newline = code == '\n' || code == 0x2028 || code == 0x2029 ||
                            (code == '\r' && !(i + 1 < units.size() && units[i + 1] == '\n'));
            glyph.space = code == ' ' || code == '\t' || code == 0x3000;
            glyph.wide = isWide(code);
            // A line may break after a space, a hyphen or a wide character, which lets text
            // without spaces wrap between characters.
            glyph.breaksAfter = glyph.space || glyph.wide || code == '-';
            glyph.ascent = size * FixedTextEngine::kAscender;
            // The sign is flipped because descent is kept positive while the font's descender is
            // negative.
            glyph.descent = -size * FixedTextEngine::kDescender;
            glyph.advance = glyph.newline ? 0 : advanceFor(code, size) + kern;
            // An attachment takes its size from its bounds instead of the font, without kerning.
            // It offers no break after itself.
            if (attachment && code == NSAttachmentCharacter) {
                CGRect bounds = attachment->effectiveBounds();
                glyph.advance = bounds.size.width;
                glyph.ascent = std::max(0.0, bounds.origin.y + bounds.size.height);
                glyph.descent = std::max(0.0, -bounds.origin.y);
                glyph.wide = false;
                glyph.breaksAfter = false;
            }
            glyphs.push_back(glyph);
            i += count;
        }
    });
    return glyphs;
}

// Greedy line breaking; each span ends after its newline, if any.
std::vector<std::pair<std::size_t, std::size_t>> breakLines(const std::vector<Glyph>& glyphs, double width,
                                                            bool charWrapping) {
    // Spans are half-open glyph ranges that join up without gaps. Empty text gives no spans, and a
    // newline at the very end does not open another line.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t i = 0, n = glyphs.size();
    while (i < n) {
        std::size_t start = i;
        std::size_t lastBreak = start;
        double x = 0;
        while (i < n) {
            const Glyph& glyph = glyphs[i];
            if (glyph.newline) {
                ++i;
                break;
            }
            // Spaces never force a break; they hang past the edge. Requiring i > start puts at
            // least one glyph on each line, so the loop advances even when the width is smaller
            // than a character. The tiny tolerance absorbs rounding in the summed advances.
            if (!glyph.space && i > start && x + glyph.advance > width + 1e-9) {
                bool breakBefore = glyph.wide || charWrapping;
                // Goes back to the last break so that a word stays whole. With advances of 5 and
                // width 20, "ab cd" overflows at "d" and returns to "c", giving "ab " and "cd". A
                // word with no break before it is split where it overflows.
                if (!breakBefore && lastBreak > start) i = lastBreak;
                break;
            }
            x += glyph.advance;
            ++i;
            // Also notes a break in front of a wide character, so a narrow word followed by one
            // may end the line.
            if (glyph.breaksAfter || charWrapping || (i < n && glyphs[i].wide)) lastBreak = i;
        }
        spans.emplace_back(start, i);
    }
    return spans;
}

// The glyphs of [begin, end) cut to `width` with an ellipsis in the place the
// mode says.
std::vector<Placed> ellipsize(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end, double width,
                              NSLineBreakMode mode) {
    // The ellipsis takes its size from the first glyph of the range, or from the one before when
    // the range is empty.
    std::size_t sample = begin < end ? begin : (begin > 0 ? begin - 1 : 0);
    double ellipsisAdvance = glyphs.empty() ? 0 : advanceFor(kEllipsisCharacter, glyphs[sample].fontSize);
    // When the width is smaller than the ellipsis, no room is left for text and the ellipsis
    // stands alone.
    double available = std::max(0.0, width - ellipsisAdvance);
    // This and trimmedBegin drop the spaces that would otherwise stand next to the ellipsis.
    auto trimmedEnd = [&](std::size_t from, std::size_t to) {
        while (to > from && (glyphs[to - 1].space || glyphs[to - 1].newline)) --to;
        return to;
    };
    auto trimmedBegin = [&](std::size_t from, std::size_t to) {
        while (from < to && glyphs[from].space) ++from;
        return from;
    };
    auto prefixEnd = [&](double room) {
        std::size_t i = begin;
        double x = 0;
        while (i < end && x + glyphs[i].advance <= room + 1e-9) x += glyphs[i++].advance;
        return trimmedEnd(begin, i);
    };
    // Counts back from the end and stops at floor, so a tail cannot repeat glyphs already used in
    // the head.
    auto suffixBegin = [&](double room, std::size_t floor) {
        std::size_t i = end;
        double x = 0;
        while (i > floor && x + glyphs[i - 1].advance <= room + 1e-9) x += glyphs[--i].advance;
        return trimmedBegin(i, end);
    };
    std::vector<Placed> placed;
    double x = 0;
    auto put = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            placed.push_back({x, glyphs[i].advance, i});
            x += glyphs[i].advance;
        }
    };
    auto putEllipsis = [&] {
        placed.push_back({x, ellipsisAdvance, kEllipsis});
        x += ellipsisAdvance;
    };
    // Has to run before prefixEnd and suffixBegin are called: they capture end by reference, and
    // trailing spaces would use up the tail's room.
    end = trimmedEnd(begin, end);
    if (mode == NSLineBreakByTruncatingHead) {
        putEllipsis();
        put(suffixBegin(available, begin), end);
    } else if (mode == NSLineBreakByTruncatingMiddle) {
        // The head gets at most half, and the tail whatever the head left over. With width 100, an
        // ellipsis of 10 and glyphs of 10, the head takes 4 glyphs (40 of 45) and the tail 5 (50),
        // filling the line exactly.
        std::size_t head = prefixEnd(available / 2);
        double used = 0;
        for (std::size_t i = begin; i < head; ++i) used += glyphs[i].advance;
        std::size_t tail = suffixBegin(available - used, head);
        put(begin, head);
        putEllipsis();
        put(tail, end);
    } else {
        put(begin, prefixEnd(available));
        putEllipsis();
    }
    return placed;
}

}  // namespace

// Uses the same ascender and descender factors as makeGlyphs, so a plain line of one font is as
// high as lineHeight says. The descender is negative, so subtracting it adds its depth.
FontMetrics FixedTextEngine::metricsOfFont(const UIFont& font) {
    double size = font.pointSize();
    FontMetrics metrics;
    metrics.ascender = size * kAscender;
    metrics.descender = size * kDescender;
    metrics.lineHeight = metrics.ascender - metrics.descender;
    metrics.leading = 0;
    metrics.capHeight = size * kCapHeight;
    metrics.xHeight = size * kXHeight;
    return metrics;
}

std::shared_ptr<TextLayout> FixedTextEngine::layout(const NSAttributedString& text, const TextLayoutOptions& options) {
    std::vector<NSAttributes> runs;
    std::vector<Glyph> glyphs = makeGlyphs(text, runs);
    // The paragraph style at the start of the text governs all lines; styles set further on are
    // not looked at.
    auto style = TextAttributes::paragraphStyle(text.attributesAtIndex(0));
    if (!style) style = NSParagraphStyle::defaultParagraphStyle();
    TruncationRule rule = truncationRule(text, options);
    const double infinite = std::numeric_limits<double>::infinity();
    // A width of 0 or less means unlimited.
    double width = options.width > 0 ? options.width : infinite;

    // In single-line mode the width is ignored here, so only newlines split the text; the width
    // comes back in with the overflow check below.
    auto spans = breakLines(glyphs, rule.singleLine ? infinite : width, rule.charWrapping);
    auto endsParagraph = [&](std::size_t k) {
        return spans[k].second >= glyphs.size() || glyphs[spans[k].second - 1].newline;
    };

    // Vertical placement and the lines that fit.
    std::vector<PlacedLine> placed;
    std::vector<TextLine> lines;
    double y = 0, bottom = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        if (options.maximumNumberOfLines > 0 && k >= static_cast<std::size_t>(options.maximumNumberOfLines)) break;
        auto [begin, end] = spans[k];
        double ascent = 0, descent = 0;
        for (std::size_t i = begin; i < end; ++i) {
            ascent = std::max(ascent, glyphs[i].ascent);
            descent = std::max(descent, glyphs[i].descent);
        }
        double height = ascent + descent;
        // The order matters: the multiple comes first, then the minimum, then the maximum, which
        // therefore wins. A natural height of 16 with multiple 1.5 and maximum 20 goes to 24 and
        // back to 20.
        if (style->lineHeightMultiple > 0) height *= style->lineHeightMultiple;
        if (style->minimumLineHeight > 0) height = std::max(height, style->minimumLineHeight);
        if (style->maximumLineHeight > 0) height = std::min(height, style->maximumLineHeight);
        // The first line is kept even when it is taller than the allowed height, so text that is
        // not empty shows at least one line, unless the line limit says otherwise.
        if (k > 0 && options.height > 0 && y + height > options.height + 1e-6) break;
        TextLine line;
        // Runs up to the next line's first character, so the newline and trailing spaces belong to
        // this line and the ranges leave no gaps.
        line.range = {glyphs[begin].index, (end < glyphs.size() ? glyphs[end].index : text.length()) - glyphs[begin].index};
        line.ascent = ascent;
        line.descent = descent;
        // Measured from the bottom, so extra line height goes above the text: height 24 with
        // ascent 12 and descent 4 puts the baseline at 20, with 8 points free on top.
        line.baseline = y + height - descent;
        line.rect = CGRectMake(0, y, 0, height);
        lines.push_back(line);
        placed.push_back({placeSequence(glyphs, begin, end), 0, y, height});
        bottom = y + height;
        // Spacing moves only the next line's top. bottom leaves it out, so the used height has no
        // gap after the last line.
        y = bottom + style->lineSpacing + (endsParagraph(k) ? style->paragraphSpacing : 0);
    }

    bool cut = lines.size() < spans.size();
    bool truncated = cut;
    if (!lines.empty()) {
        std::size_t last = lines.size() - 1;
        std::size_t begin = spans[last].first;
        // Looks to the end of the paragraph and not of the span, because the ellipsized line may
        // hold more than word wrapping left on it, and head or middle truncation needs the
        // paragraph's tail.
        std::size_t paragraphEnd = begin;
        while (paragraphEnd < glyphs.size() && !glyphs[paragraphEnd].newline) ++paragraphEnd;
        double natural = usedWidth(placeSequence(glyphs, begin, paragraphEnd), glyphs);
        bool overflows = rule.singleLine && natural > width + 1e-9;
        if ((cut || overflows) && rule.ellipsis) {
            placed[last].glyphs = ellipsize(glyphs, begin, paragraphEnd, width, rule.mode);
            std::size_t rangeEnd = paragraphEnd < glyphs.size() ? glyphs[paragraphEnd].index : text.length();
            // The range now covers the characters hidden by the ellipsis too, up to but not
            // including the newline.
            lines[last].range = {glyphs[begin].index, rangeEnd - glyphs[begin].index};
            lines[last].truncated = true;
            truncated = true;
        } else if (overflows) {
            lines[last].truncated = true;  // clipped at the width when drawn
            truncated = true;
        }
    }

    // Widths and alignment.
    double widest = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        placed[k].width = usedWidth(placed[k].glyphs, glyphs);
        widest = std::max(widest, placed[k].width);
    }
    // Without a width limit, lines are aligned within the widest of them.
    double box = std::isinf(width) ? widest : width;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        double x = 0;
        if (style->alignment == NSTextAlignmentCenter) x = (box - placed[k].width) / 2;
        else if (style->alignment == NSTextAlignmentRight) x = box - placed[k].width;
        // Only the line's rect moves; the glyph positions stay relative to it, and draw and
        // characterIndexAtPoint take the origin into account.
        lines[k].rect.origin.x = x;
        lines[k].rect.size.width = placed[k].width;
    }
    return std::make_shared<FixedTextLayout>(std::move(glyphs), std::move(runs), std::move(placed), std::move(lines),
                                             CGSize{widest, bottom}, truncated);
}
