/*
 * Paints a vector path over the base layer's content, filled first and then stroked, optionally
 * along only part of its length. The path and its styling are fields of this class, outside the
 * state CALayer keeps. So each one is copied for presentation copies and fed to the digest here,
 * and the animatable ones are reached by key path before the base class is asked. An animation's
 * value is written into these fields, and the next rendering reads them, clamping the stroke range
 * only then.
 */
#include "CAShapeLayer.h"

#include <algorithm>
#include <cmath>

#include "CairoColor.h"
#include "CairoPath.h"
#include "LayerDigest.h"

namespace {

// Replaces the current path with the part between `start` and `end` of its
// length (fractions), following its flattened segments.
void trimCurrentPath(cairo_t* cr, double start, double end) {
    // Flattening turns curves into short lines, so length is a plain sum of distances. The copy
    // has to be taken before cairo_new_path below discards the path.
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    // One straight piece. opensSubpath marks the first piece after a move, where the pen must not
    // carry on from the piece before.
    struct Segment {
        CGPoint from, to;
        bool opensSubpath;
    };
    std::vector<Segment> segments;
    CGPoint current{}, subpathStart{};
    bool opens = false;
    // An element's header length counts the header and its points, so adding it lands on the next
    // header.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* data = &flat->data[i];
        switch (data->header.type) {
        case CAIRO_PATH_MOVE_TO:
            current = subpathStart = {data[1].point.x, data[1].point.y};
            opens = true;
            break;
        case CAIRO_PATH_LINE_TO: {
            CGPoint to{data[1].point.x, data[1].point.y};
            segments.push_back({current, to, opens});
            opens = false;
            current = to;
            break;
        }
        case CAIRO_PATH_CLOSE_PATH:
            // The closing edge becomes an ordinary segment, so it counts towards the length and
            // can be cut like the others.
            segments.push_back({current, subpathStart, opens});
            opens = false;
            current = subpathStart;
            break;
        default: break;
        }
    }
    cairo_path_destroy(flat);

    double total = 0;
    for (const auto& s : segments) total += std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
    // With segments of 30 and 10 and the range 0.5 to 1, the kept part runs from 20 to 40: the
    // last 10 of the first segment, then all of the second.
    double from = total * start, to = total * end, walked = 0;
    cairo_new_path(cr);
    bool drawing = false;
    for (const auto& s : segments) {
        double length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
        double a = std::max(from, walked), b = std::min(to, walked + length);
        if (s.opensSubpath) drawing = false;
        // The overlap of the segment with the kept range; b <= a means it lies outside. Only the
        // first piece of a run gets a move, so later pieces stay connected and are joined, not
        // capped.
        if (b > a && length > 0) {
            auto at = [&](double distance) {
                double t = (distance - walked) / length;
                return CGPoint{s.from.x + (s.to.x - s.from.x) * t, s.from.y + (s.to.y - s.from.y) * t};
            };
            CGPoint p = at(a), q = at(b);
            if (!drawing) cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, q.x, q.y);
            drawing = true;
        } else {
            drawing = false;
        }
        walked += length;
    }
}

}  // namespace

CAShapeLayerPtr CAShapeLayer::layer() {
    return createObject<CAShapeLayer>();
}

// A property left out here would show its default value while an animation runs, since the
// presentation copy is what gets drawn.
CALayerPtr CAShapeLayer::makeCopy() const {
    auto copy = CAShapeLayer::layer();
    copyPropertiesTo(*copy);
    copy->path_ = path_;
    copy->fillColor_ = fillColor_;
    copy->strokeColor_ = strokeColor_;
    copy->lineWidth_ = lineWidth_;
    copy->lineCap_ = lineCap_;
    copy->lineJoin_ = lineJoin_;
    copy->miterLimit_ = miterLimit_;
    copy->lineDashPattern_ = lineDashPattern_;
    copy->lineDashPhase_ = lineDashPhase_;
    copy->fillRule_ = fillRule_;
    copy->strokeStart_ = strokeStart_;
    copy->strokeEnd_ = strokeEnd_;
    return copy;
}

std::optional<CAAnimationValue> CAShapeLayer::animatableValue(const std::string& keyPath) const {
    if (keyPath == "path") return path_;
    if (keyPath == "fillColor") return fillColor_;
    if (keyPath == "strokeColor") return strokeColor_;
    if (keyPath == "lineWidth") return lineWidth_;
    if (keyPath == "miterLimit") return miterLimit_;
    if (keyPath == "lineDashPhase") return lineDashPhase_;
    if (keyPath == "strokeStart") return strokeStart_;
    if (keyPath == "strokeEnd") return strokeEnd_;
    return CALayer::animatableValue(keyPath);
}

// The fields are written directly, not through assign, so the change is stamped here, even if the
// value is then refused. A value of the wrong type leaves the field as it was and returns false; a
// null colour is accepted and turns that fill or stroke off.
bool CAShapeLayer::setAnimatableValue(const std::string& keyPath, const CAAnimationValue& value) {
    markChanged();
    if (keyPath == "path") {
        if (auto* path = std::get_if<CGPath>(&value)) {
            path_ = *path;
            return true;
        }
        return false;
    }
    if (keyPath == "fillColor" || keyPath == "strokeColor") {
        auto* color = std::get_if<UIColorPtr>(&value);
        if (!color) return false;
        (keyPath == "fillColor" ? fillColor_ : strokeColor_) = *color;
        return true;
    }
    double* number = keyPath == "lineWidth"       ? &lineWidth_
                     : keyPath == "miterLimit"    ? &miterLimit_
                     : keyPath == "lineDashPhase" ? &lineDashPhase_
                     : keyPath == "strokeStart"   ? &strokeStart_
                     : keyPath == "strokeEnd"     ? &strokeEnd_
                                                  : nullptr;
    // Null means the key path is not one of this class's numbers, so the base class decides.
    if (!number) return CALayer::setAnimatableValue(keyPath, value);
    auto* given = std::get_if<double>(&value);
    if (!given) return false;
    *number = *given;
    return true;
}

void CAShapeLayer::addAppearanceToDigest(LayerDigest& digest) const {
    CALayer::addAppearanceToDigest(digest);
    digest.addPath(path_);
    digest.addColor(fillColor_);
    digest.addColor(strokeColor_);
    digest.addDouble(lineWidth_);
    digest.addText(lineCap_);
    digest.addText(lineJoin_);
    digest.addDouble(miterLimit_);
    // The count comes first so that the end of the pattern is unambiguous in the digest.
    digest.addWord(lineDashPattern_.size());
    for (double length : lineDashPattern_) digest.addDouble(length);
    digest.addDouble(lineDashPhase_);
    digest.addText(fillRule_);
    digest.addDouble(strokeStart_);
    digest.addDouble(strokeEnd_);
}

CGRect CAShapeLayer::paintedRect() const {
    CGRect painted = CALayer::paintedRect();
    if (path_.isEmpty()) return painted;
    // A miter tip reaches at most half the line width times the miter limit from its corner: width
    // 4 and limit 10 give 20, plus 1. Without a stroke colour only the 1 remains. The whole path
    // is counted even when the stroke is trimmed.
    double reach = strokeColor_ ? std::max(lineWidth_, 0.0) * std::max(miterLimit_, 1.0) / 2 + 1 : 1;
    return CGRectUnion(painted, CGRectInset(path_.boundingBox(), -reach, -reach));
}

void CAShapeLayer::renderContentInContext(CGContext& context) {
    CALayer::renderContentInContext(context);
    if (path_.isEmpty()) return;
    cairo_t* cr = context.cairo();
    // Keeps the fill rule, line style, dashes and source from leaking to later drawing. Cairo does
    // not save the current path with them, hence the cairo_new_path before each use.
    cairo_save(cr);
    if (fillColor_) {
        cairo_new_path(cr);
        appendPathToCairo(cr, path_);
        cairo_set_fill_rule(cr, fillRule_ == kCAFillRuleEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setCairoSource(cr, *fillColor_);
        cairo_fill(cr);
    }
    // Out-of-range fractions are cut here and the fields keep what was set: -0.5 to 1.2 strokes
    // the whole path. A start at or past the end strokes nothing, but the fill is still drawn.
    double from = std::clamp(strokeStart_, 0.0, 1.0), to = std::clamp(strokeEnd_, 0.0, 1.0);
    if (strokeColor_ && lineWidth_ > 0 && to > from) {
        cairo_new_path(cr);
        // cairo_fill consumed the path, so it is built again.
        appendPathToCairo(cr, path_);
        // Skipped for the full range, which keeps true curves and the join where a closed subpath
        // meets itself.
        if (from > 0 || to < 1) trimCurrentPath(cr, from, to);
        cairo_set_line_width(cr, lineWidth_);
        cairo_set_line_cap(cr, lineCap_ == kCALineCapRound    ? CAIRO_LINE_CAP_ROUND
                               : lineCap_ == kCALineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, lineJoin_ == kCALineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                : lineJoin_ == kCALineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                               : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, miterLimit_);
        if (!lineDashPattern_.empty()) {
            cairo_set_dash(cr, lineDashPattern_.data(), static_cast<int>(lineDashPattern_.size()), lineDashPhase_);
        }
        setCairoSource(cr, *strokeColor_);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
