#include "PangoTextEngine.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "FontConfigSetup.h"
#include "NSAttributedString.h"
#include "UIFont.h"

namespace {

std::atomic<bool>& endsFontconfigAtExit() {
    static std::atomic<bool> ends{true};
    return ends;
}

double fromPango(int value) { return static_cast<double>(value) / PANGO_SCALE; }

int toPango(double value) {
    double scaled = std::round(value * PANGO_SCALE);
    return static_cast<int>(std::clamp(scaled, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

// Widths beyond this are treated as unbounded (Pango keeps widths in ints).
constexpr double kLargestWidth = 1.0e6;

PangoWeight pangoWeight(UIFontWeight weight) {
    if (weight <= UIFontWeightUltraLight) return PANGO_WEIGHT_ULTRALIGHT;
    if (weight <= UIFontWeightThin) return PANGO_WEIGHT_THIN;
    if (weight <= UIFontWeightLight) return PANGO_WEIGHT_LIGHT;
    if (weight < UIFontWeightMedium) return PANGO_WEIGHT_NORMAL;
    if (weight < UIFontWeightSemibold) return PANGO_WEIGHT_MEDIUM;
    if (weight < UIFontWeightBold) return PANGO_WEIGHT_SEMIBOLD;
    if (weight < UIFontWeightHeavy) return PANGO_WEIGHT_BOLD;
    if (weight < UIFontWeightBlack) return PANGO_WEIGHT_ULTRABOLD;
    return PANGO_WEIGHT_HEAVY;
}

// The description of a face at a size, in points that are pixels (the
// engine's resolution is 72).
PangoFontDescription* describeFace(const char* family, PangoWeight weight, bool italic, double size) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family);
    pango_font_description_set_weight(description, weight);
    pango_font_description_set_style(description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, std::max(1.0, size) * PANGO_SCALE);
    return description;
}

// The family the system font is set in unless the settings name another.
constexpr const char* kWarmUpFamily = "Noto Sans CJK SC";

guint16 colorChannel(double value) { return static_cast<guint16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535)); }

// Pango reads an alpha of 0 as "no alpha given" and draws opaque; the
// smallest alpha it takes draws nothing a pixel can show.
guint16 alphaChannel(double value) { return std::max<guint16>(1, colorChannel(value)); }

void insertAttribute(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end) {
    attribute->start_index = start;
    attribute->end_index = end;
    pango_attr_list_insert(list, attribute);
}

// Draws an inline image where Pango placed its shape.
void renderAttachment(cairo_t* cr, PangoAttrShape* shape, gboolean doPath, gpointer) {
    auto* attachment = static_cast<NSTextAttachment*>(shape->data);
    if (doPath || !attachment || !attachment->image) return;
    double x, y;
    cairo_get_current_point(cr, &x, &y);
    CGRect rect = CGRectMake(x + fromPango(shape->logical_rect.x), y + fromPango(shape->logical_rect.y),
                             fromPango(shape->logical_rect.width), fromPango(shape->logical_rect.height));
    auto context = CGContext::createWithCairo(cr);
    if (context) context->drawImage(rect, *attachment->image->cgImage());
    cairo_move_to(cr, x, y);
}

struct LineBox {
    PangoRectangle logical;
    int baseline = 0;
};

std::vector<LineBox> lineBoxes(PangoLayout* layout) {
    std::vector<LineBox> boxes;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        LineBox box;
        pango_layout_iter_get_line_extents(iter, nullptr, &box.logical);
        box.baseline = pango_layout_iter_get_baseline(iter);
        boxes.push_back(box);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return boxes;
}

// A run of a line's glyphs and where it starts, in layout coordinates.
struct PlacedRun {
    PangoGlyphItem* run;
    double x;
};

// The runs of a layout's first line, placed; false where the line holds a
// run set right to left or with attributes besides its font and colour
// (lines and backgrounds are drawn across whole runs).
bool placedRuns(PangoLayout* layout, const TextLine& line, std::vector<PlacedRun>& runs) {
    PangoLayoutLine* laid = pango_layout_get_line_readonly(layout, 0);
    if (!laid) return false;
    double x = line.rect.origin.x;
    for (GSList* item = laid->runs; item; item = item->next) {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        if (run->item->analysis.level % 2 != 0) return false;
        for (GSList* extra = run->item->analysis.extra_attrs; extra; extra = extra->next) {
            PangoAttrType type = static_cast<PangoAttribute*>(extra->data)->klass->type;
            if (type != PANGO_ATTR_FOREGROUND && type != PANGO_ATTR_FOREGROUND_ALPHA) return false;
        }
        runs.push_back({run, x});
        x += fromPango(pango_glyph_string_get_width(run->glyphs));
    }
    return true;
}

// Whether two runs draw alike: the same font and colour.
bool sameLook(const PangoGlyphItem& a, const PangoGlyphItem& b) {
    if (a.item->analysis.font != b.item->analysis.font) return false;
    GSList* x = a.item->analysis.extra_attrs;
    GSList* y = b.item->analysis.extra_attrs;
    for (; x && y; x = x->next, y = y->next) {
        if (!pango_attribute_equal(static_cast<PangoAttribute*>(x->data), static_cast<PangoAttribute*>(y->data))) return false;
    }
    return !x && !y;
}

bool sameGlyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b) {
    return a.glyph == b.glyph && a.geometry.width == b.geometry.width && a.geometry.x_offset == b.geometry.x_offset &&
           a.geometry.y_offset == b.geometry.y_offset;
}

// What the glyphs from glyph `glyph` of run `first` to the line's end may
// paint: their ink and logical boxes, in layout coordinates.
CGRect paintedFrom(const std::vector<PlacedRun>& runs, std::size_t first, int glyph, double baseline) {
    CGRect area = CGRectNull;
    for (std::size_t k = first; k < runs.size(); ++k) {
        PangoGlyphString* glyphs = runs[k].run->glyphs;
        int start = k == first ? glyph : 0;
        if (start >= glyphs->num_glyphs) continue;
        double x = runs[k].x;
        for (int i = 0; i < start; ++i) x += fromPango(glyphs->glyphs[i].geometry.width);
        PangoRectangle ink, logical;
        pango_glyph_string_extents_range(glyphs, start, glyphs->num_glyphs, runs[k].run->item->analysis.font, &ink,
                                         &logical);
        for (const PangoRectangle& box : {ink, logical}) {
            area = CGRectUnion(area, CGRectMake(x + fromPango(box.x), baseline + fromPango(box.y), fromPango(box.width),
                                                fromPango(box.height)));
        }
    }
    return area;
}

class PangoTextLayout : public TextLayout {
public:
    PangoTextLayout(std::shared_ptr<PangoTextEngine> engine, PangoLayout* layout, std::string text,
                    std::shared_ptr<NSAttributedString> keepAlive, std::vector<int> lineIndexes)
        : engine_(std::move(engine)),
          layout_(layout),
          text_(std::move(text)),
          keepAlive_(std::move(keepAlive)),
          lineIndexes_(std::move(lineIndexes)) {}

    ~PangoTextLayout() override {
        std::lock_guard lock(engine_->mutex());
        g_object_unref(layout_);
    }

    void setResult(std::vector<TextLine> lines, CGSize used, bool truncated) {
        lines_ = std::move(lines);
        usedSize_ = used;
        truncated_ = truncated;
    }

    std::size_t characterIndexAtPoint(CGPoint point) const override {
        for (const auto& line : lines_) {
            if (point.y < line.rect.origin.y || point.y >= line.rect.origin.y + line.rect.size.height) continue;
            if (point.x < line.rect.origin.x || point.x >= line.rect.origin.x + line.rect.size.width) return NSNotFound;
            std::lock_guard lock(engine_->mutex());
            int index = 0, trailing = 0;
            pango_layout_xy_to_index(layout_, toPango(point.x), toPango(point.y), &index, &trailing);
            std::size_t offset = UTF16::utf16Offset(text_, static_cast<std::size_t>(index));
            return offset < NSMaxRange(line.range) ? offset : NSNotFound;
        }
        return NSNotFound;
    }

    void draw(CGContext& context, CGPoint origin) const override {
        std::lock_guard lock(engine_->mutex());
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, lineIndexes_[k]);
            cairo_move_to(cr, origin.x + lines_[k].rect.origin.x, origin.y + lines_[k].baseline);
            pango_cairo_show_layout_line(cr, line);
        }
        cairo_restore(cr);
    }

    // One line of text set left to right in one look per run: the glyphs
    // both layouts share from the line's start, in the same places, draw
    // the same; what may change is what the rest of either paints.
    std::optional<CGRect> changedAreaFrom(const TextLayout& before) const override {
        const auto* other = dynamic_cast<const PangoTextLayout*>(&before);
        if (!other || other->engine_ != engine_ || lines_.size() != 1 || other->lines_.size() != 1 ||
            lines_[0].baseline != other->lines_[0].baseline) {
            return std::nullopt;
        }
        std::lock_guard lock(engine_->mutex());
        std::vector<PlacedRun> now, then;
        if (!placedRuns(layout_, lines_[0], now) || !placedRuns(other->layout_, other->lines_[0], then)) {
            return std::nullopt;
        }
        std::size_t run = 0;
        int glyph = 0;
        for (; run < now.size() && run < then.size(); ++run) {
            const PangoGlyphItem& a = *now[run].run;
            const PangoGlyphItem& b = *then[run].run;
            if (now[run].x != then[run].x || !sameLook(a, b)) break;
            const int count = std::min(a.glyphs->num_glyphs, b.glyphs->num_glyphs);
            while (glyph < count && sameGlyph(a.glyphs->glyphs[glyph], b.glyphs->glyphs[glyph])) ++glyph;
            if (glyph < count || a.glyphs->num_glyphs != b.glyphs->num_glyphs) break;
            glyph = 0;
        }
        return CGRectUnion(paintedFrom(now, run, glyph, lines_[0].baseline),
                           paintedFrom(then, run, glyph, other->lines_[0].baseline));
    }

private:
    std::shared_ptr<PangoTextEngine> engine_;
    PangoLayout* layout_;
    std::string text_;
    std::shared_ptr<NSAttributedString> keepAlive_;  // attachments are referenced by the layout
    std::vector<int> lineIndexes_;
};

}  // namespace

PangoTextEngine::PangoTextEngine() {
    config_ = FontConfigSetup::createConfig({kRegularFontFile, kBoldFontFile}, FontConfigSetup::defaultCacheFolder());
    // A new font map starts fontconfig's default configuration on a thread
    // (the system's configuration files and every installed font's cache)
    // and its first layout waits for it, though the engine draws with its
    // own configuration only. With that one already the default, there is
    // nothing left to start.
    if (config_) FcConfigSetCurrent(config_);
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, fontOptions);
    cairo_font_options_destroy(fontOptions);
    pango_cairo_context_set_resolution(context_, 72);  // one point per unit
    pango_context_set_round_glyph_positions(context_, FALSE);
    pango_cairo_context_set_shape_renderer(context_, renderAttachment, nullptr, nullptr);
}

PangoTextEngine::~PangoTextEngine() {
    g_object_unref(context_);
    // The font map does not give back its reference to the configuration
    // when it is finalised; detaching the configuration does.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), nullptr);
    g_object_unref(fontMap_);
    FcConfigDestroy(config_);
    // The engine lives until the process ends; this frees what fontconfig
    // keeps for its default configuration (the engine's own, which the
    // default holds a reference to, or one another engine made).
    if (endsFontconfigAtExit()) FcFini();
}

void PangoTextEngine::setEndsFontconfigAtExit(bool ends) {
    endsFontconfigAtExit() = ends;
}

void PangoTextEngine::warmUp() {
    // Pango keeps a font's metrics with the font and works them out (by
    // shaping a sample text) the first time they are asked for: once per
    // size, in a layout and in metricsOfFont. The sizes the first screens
    // set text in pay that here rather than on the main thread. The lock is
    // taken per font, so a layout the main thread needs meanwhile waits for
    // one font at most.
    struct Face {
        PangoWeight weight;
        double size;
    };
    constexpr Face kFaces[] = {{PANGO_WEIGHT_NORMAL, 14}, {PANGO_WEIGHT_NORMAL, 11}, {PANGO_WEIGHT_NORMAL, 17},
                               {PANGO_WEIGHT_NORMAL, 15}, {PANGO_WEIGHT_NORMAL, 16}, {PANGO_WEIGHT_NORMAL, 12},
                               {PANGO_WEIGHT_BOLD, 14}};
    for (const Face& face : kFaces) {
        std::lock_guard lock(mutex_);
        PangoFontDescription* description = describeFace(kWarmUpFamily, face.weight, false, face.size);
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, "首页 Aa 0123456789", -1);
        int width = 0, height = 0;
        pango_layout_get_size(layout, &width, &height);
        g_object_unref(layout);
        if (PangoFont* font = pango_font_map_load_font(fontMap_, context_, description)) {
            pango_font_metrics_unref(pango_font_get_metrics(font, nullptr));
            g_object_unref(font);
        }
        pango_font_description_free(description);
    }
}

PangoFontDescription* PangoTextEngine::describe(const UIFont& font) {
    return describeFace(font.familyName().c_str(), pangoWeight(font.weight()), font.isItalic(), font.pointSize());
}

FontMetrics PangoTextEngine::metricsOfFont(const UIFont& font) {
    std::lock_guard lock(mutex_);
    return metricsLocked(font);
}

FontMetrics PangoTextEngine::metricsLocked(const UIFont& font) {
    auto key = std::make_tuple(font.familyName(), font.pointSize(), font.weight(), font.isItalic());
    auto cached = metricsCache_.find(key);
    if (cached != metricsCache_.end()) return cached->second;

    FontMetrics metrics;
    PangoFontDescription* description = describe(font);
    PangoFont* loaded = pango_font_map_load_font(fontMap_, context_, description);
    if (loaded) {
        PangoFontMetrics* pangoMetrics = pango_font_get_metrics(loaded, nullptr);
        metrics.ascender = fromPango(pango_font_metrics_get_ascent(pangoMetrics));
        metrics.descender = -fromPango(pango_font_metrics_get_descent(pangoMetrics));
        metrics.lineHeight = metrics.ascender - metrics.descender;
        pango_font_metrics_unref(pangoMetrics);
        // Cap and x heights from the font's OS/2 table, in font units.
        hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(loaded));
        hb_font_t* unscaled = hb_font_create(face);
        double perUnit = font.pointSize() / std::max(1u, hb_face_get_upem(face));
        hb_position_t position = 0;
        if (hb_ot_metrics_get_position(unscaled, HB_OT_METRICS_TAG_CAP_HEIGHT, &position)) {
            metrics.capHeight = position * perUnit;
        }
        if (hb_ot_metrics_get_position(unscaled, HB_OT_METRICS_TAG_X_HEIGHT, &position)) {
            metrics.xHeight = position * perUnit;
        }
        hb_font_destroy(unscaled);
        g_object_unref(loaded);
    }
    pango_font_description_free(description);
    metricsCache_.emplace(key, metrics);
    return metrics;
}

std::shared_ptr<TextLayout> PangoTextEngine::layout(const NSAttributedString& attributed,
                                                    const TextLayoutOptions& options) {
    // Pango needs valid UTF-8; invalid bytes become U+FFFD, one UTF-16 unit
    // each, as the offsets count them.
    std::string text = UTF16::validUTF8(attributed.string());
    auto keepAlive = attributed.attributedSubstringFromRange({0, attributed.length()});
    auto style = TextAttributes::paragraphStyle(attributed.attributesAtIndex(0));
    if (!style) style = NSParagraphStyle::defaultParagraphStyle();
    TruncationRule rule = truncationRule(attributed, options);
    bool boundedWidth = options.width > 0 && options.width < kLargestWidth;

    std::lock_guard lock(mutex_);
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

    PangoAttrList* list = pango_attr_list_new();
    std::u16string units;  // made for the first attachment
    double firstLineHeight = 0;
    attributed.enumerateAttributesInRange({0, attributed.length()}, [&](const NSAttributes& attributes, NSRange range) {
        auto start = static_cast<guint>(UTF16::utf8Offset(text, range.location));
        auto end = static_cast<guint>(UTF16::utf8Offset(text, NSMaxRange(range)));
        auto font = TextAttributes::font(attributes);
        if (!font) font = TextAttributes::defaultFont();
        if (firstLineHeight == 0) firstLineHeight = metricsLocked(*font).lineHeight;
        PangoFontDescription* description = describe(*font);
        insertAttribute(list, pango_attr_font_desc_new(description), start, end);
        pango_font_description_free(description);
        auto color = TextAttributes::foregroundColor(attributes);
        auto c = color ? color->components() : UIColor::Components{0, 0, 0, 1};
        insertAttribute(list, pango_attr_foreground_new(colorChannel(c.red), colorChannel(c.green), colorChannel(c.blue)),
                        start, end);
        insertAttribute(list, pango_attr_foreground_alpha_new(alphaChannel(c.alpha)), start, end);
        if (auto background = TextAttributes::backgroundColor(attributes)) {
            auto b = background->components();
            insertAttribute(list,
                            pango_attr_background_new(colorChannel(b.red), colorChannel(b.green), colorChannel(b.blue)),
                            start, end);
            insertAttribute(list, pango_attr_background_alpha_new(alphaChannel(b.alpha)), start, end);
        }
        if (TextAttributes::number(attributes, NSUnderlineStyleAttributeName) != 0) {
            insertAttribute(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
        }
        if (TextAttributes::number(attributes, NSStrikethroughStyleAttributeName) != 0) {
            insertAttribute(list, pango_attr_strikethrough_new(TRUE), start, end);
        }
        if (double kern = TextAttributes::number(attributes, NSKernAttributeName); kern != 0) {
            insertAttribute(list, pango_attr_letter_spacing_new(toPango(kern)), start, end);
        }
        if (auto attachment = TextAttributes::attachment(attributes)) {
            CGRect bounds = attachment->effectiveBounds();
            // Pango measures y downwards from the baseline.
            PangoRectangle rect{0, toPango(-(bounds.origin.y + bounds.size.height)), toPango(bounds.size.width),
                                toPango(bounds.size.height)};
            if (units.empty()) units = UTF16::fromUTF8(attributed.string());
            for (std::size_t i = range.location; i < NSMaxRange(range) && i < units.size(); ++i) {
                if (units[i] != NSAttachmentCharacter) continue;
                auto at = static_cast<guint>(UTF16::utf8Offset(text, i));
                insertAttribute(list, pango_attr_shape_new_with_data(&rect, &rect, attachment.get(), nullptr, nullptr),
                                at, static_cast<guint>(UTF16::utf8Offset(text, i + 1)));
            }
        }
    });
    double lineHeight = firstLineHeight;
    if (style->lineHeightMultiple > 0) lineHeight *= style->lineHeightMultiple;
    if (style->minimumLineHeight > 0) lineHeight = std::max(lineHeight, style->minimumLineHeight);
    if (style->maximumLineHeight > 0) lineHeight = std::min(lineHeight, style->maximumLineHeight);
    if (lineHeight != firstLineHeight && lineHeight > 0) {
        insertAttribute(list, pango_attr_line_height_new_absolute(toPango(lineHeight)), 0,
                        static_cast<guint>(text.size()));
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);

    switch (style->alignment) {
    case NSTextAlignmentCenter: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case NSTextAlignmentRight: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    case NSTextAlignmentJustified: pango_layout_set_justify(layout, TRUE); break;
    default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    pango_layout_set_spacing(layout, toPango(style->lineSpacing));
    pango_layout_set_wrap(layout, rule.charWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, boundedWidth && !rule.singleLine ? toPango(options.width) : -1);

    // The lines that fit.
    auto boxes = lineBoxes(layout);
    auto fitCount = [&](const std::vector<LineBox>& all) {
        std::size_t count = 0;
        for (const auto& box : all) {
            if (options.maximumNumberOfLines > 0 && count >= static_cast<std::size_t>(options.maximumNumberOfLines)) break;
            if (count > 0 && options.height > 0 &&
                fromPango(box.logical.y + box.logical.height) > options.height + 1e-6) {
                break;
            }
            ++count;
        }
        if (rule.singleLine) count = std::min<std::size_t>(count, 1);
        return count;
    };
    std::size_t kept = text.empty() ? 0 : fitCount(boxes);
    bool cut = kept < boxes.size() && !text.empty();
    bool overflows = rule.singleLine && boundedWidth && kept > 0 && fromPango(boxes[0].logical.width) > options.width + 1e-6;
    bool ellipsized = false;
    if ((cut || overflows) && rule.ellipsis && boundedWidth) {
        pango_layout_set_ellipsize(layout, rule.mode == NSLineBreakByTruncatingHead     ? PANGO_ELLIPSIZE_START
                                           : rule.mode == NSLineBreakByTruncatingMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                        : PANGO_ELLIPSIZE_END);
        pango_layout_set_width(layout, toPango(options.width));
        if (rule.singleLine) pango_layout_set_height(layout, -1);
        else pango_layout_set_height(layout, boxes[kept - 1].logical.y + boxes[kept - 1].logical.height);
        boxes = lineBoxes(layout);
        kept = std::min(kept, boxes.size());
        ellipsized = true;
    }

    std::vector<TextLine> lines;
    std::vector<int> lineIndexes;
    double widest = 0, bottom = 0;
    // Lines come in order, so each one's UTF-16 offsets are counted on from
    // the line before: a long text costs one pass, not one a line.
    std::size_t countedBytes = 0, countedUnits = 0;
    auto unitsBefore = [&](int byteIndex) {
        const auto bytes = std::min(static_cast<std::size_t>(byteIndex), text.size());
        if (bytes < countedBytes) countedBytes = countedUnits = 0;
        countedUnits += UTF16::utf16Offset(std::string_view(text).substr(countedBytes), bytes - countedBytes);
        countedBytes = bytes;
        return countedUnits;
    };
    for (std::size_t k = 0; k < kept; ++k) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, static_cast<int>(k));
        const LineBox& box = boxes[k];
        TextLine result;
        std::size_t from = unitsBefore(line->start_index);
        std::size_t to = unitsBefore(line->start_index + line->length);
        result.range = {from, to - from};
        result.rect = CGRectMake(fromPango(box.logical.x), fromPango(box.logical.y), fromPango(box.logical.width),
                                 fromPango(box.logical.height));
        result.baseline = fromPango(box.baseline);
        result.ascent = result.baseline - result.rect.origin.y;
        result.descent = result.rect.origin.y + result.rect.size.height - result.baseline;
        result.truncated = (k + 1 == kept) && ((ellipsized && pango_layout_is_ellipsized(layout)) || overflows);
        widest = std::max(widest, result.rect.size.width);
        bottom = result.rect.origin.y + result.rect.size.height;
        lines.push_back(result);
        lineIndexes.push_back(static_cast<int>(k));
    }
    if (pango_layout_get_width(layout) < 0) {
        // Laid out without a width: align within the width given, else the widest line.
        double box = boundedWidth ? options.width : widest;
        for (auto& line : lines) {
            if (style->alignment == NSTextAlignmentCenter) line.rect.origin.x = (box - line.rect.size.width) / 2;
            else if (style->alignment == NSTextAlignmentRight) line.rect.origin.x = box - line.rect.size.width;
            else line.rect.origin.x = 0;
        }
    }
    auto result = std::make_shared<PangoTextLayout>(shared_from_this(), layout, text, keepAlive, std::move(lineIndexes));
    result->setResult(std::move(lines), CGSize{widest, bottom}, cut || overflows);
    return result;
}
