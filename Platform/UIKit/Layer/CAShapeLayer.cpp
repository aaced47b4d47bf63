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
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    struct Segment {
        CGPoint from, to;
        bool opensSubpath;
    };
    std::vector<Segment> segments;
    CGPoint current{}, subpathStart{};
    bool opens = false;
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
    double from = total * start, to = total * end, walked = 0;
    cairo_new_path(cr);
    bool drawing = false;
    for (const auto& s : segments) {
        double length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
        double a = std::max(from, walked), b = std::min(to, walked + length);
        if (s.opensSubpath) drawing = false;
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

CALayerPtr CAShapeLayer::makeCopy() const {
    auto copy = CAShapeLayer::layer();
    copyPropertiesTo(*copy);
    copy->path_ = path_;
    copy->fillColor = fillColor;
    copy->strokeColor = strokeColor;
    copy->lineWidth = lineWidth;
    copy->lineCap = lineCap;
    copy->lineJoin = lineJoin;
    copy->miterLimit = miterLimit;
    copy->lineDashPattern = lineDashPattern;
    copy->lineDashPhase = lineDashPhase;
    copy->fillRule = fillRule;
    copy->strokeStart = strokeStart;
    copy->strokeEnd = strokeEnd;
    return copy;
}

std::optional<CAAnimationValue> CAShapeLayer::animatableValue(const std::string& keyPath) const {
    if (keyPath == "path") return path_;
    if (keyPath == "fillColor") return fillColor;
    if (keyPath == "strokeColor") return strokeColor;
    if (keyPath == "lineWidth") return lineWidth;
    if (keyPath == "miterLimit") return miterLimit;
    if (keyPath == "lineDashPhase") return lineDashPhase;
    if (keyPath == "strokeStart") return strokeStart;
    if (keyPath == "strokeEnd") return strokeEnd;
    return CALayer::animatableValue(keyPath);
}

bool CAShapeLayer::setAnimatableValue(const std::string& keyPath, const CAAnimationValue& value) {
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
        (keyPath == "fillColor" ? fillColor : strokeColor) = *color;
        return true;
    }
    double* number = keyPath == "lineWidth"       ? &lineWidth
                     : keyPath == "miterLimit"    ? &miterLimit
                     : keyPath == "lineDashPhase" ? &lineDashPhase
                     : keyPath == "strokeStart"   ? &strokeStart
                     : keyPath == "strokeEnd"     ? &strokeEnd
                                                  : nullptr;
    if (!number) return CALayer::setAnimatableValue(keyPath, value);
    auto* given = std::get_if<double>(&value);
    if (!given) return false;
    *number = *given;
    return true;
}

void CAShapeLayer::addAppearanceToDigest(LayerDigest& digest) const {
    CALayer::addAppearanceToDigest(digest);
    digest.addPath(path_);
    digest.addColor(fillColor);
    digest.addColor(strokeColor);
    digest.addDouble(lineWidth);
    digest.addText(lineCap);
    digest.addText(lineJoin);
    digest.addDouble(miterLimit);
    digest.addWord(lineDashPattern.size());
    for (double length : lineDashPattern) digest.addDouble(length);
    digest.addDouble(lineDashPhase);
    digest.addText(fillRule);
    digest.addDouble(strokeStart);
    digest.addDouble(strokeEnd);
}

CGRect CAShapeLayer::paintedRect() const {
    CGRect painted = CALayer::paintedRect();
    if (path_.isEmpty()) return painted;
    double reach = strokeColor ? std::max(lineWidth, 0.0) * std::max(miterLimit, 1.0) / 2 + 1 : 1;
    return CGRectUnion(painted, CGRectInset(path_.boundingBox(), -reach, -reach));
}

void CAShapeLayer::renderContentInContext(CGContext& context) {
    CALayer::renderContentInContext(context);
    if (path_.isEmpty()) return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    if (fillColor) {
        cairo_new_path(cr);
        appendPathToCairo(cr, path_);
        cairo_set_fill_rule(cr, fillRule == kCAFillRuleEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setCairoSource(cr, *fillColor);
        cairo_fill(cr);
    }
    double from = std::clamp(strokeStart, 0.0, 1.0), to = std::clamp(strokeEnd, 0.0, 1.0);
    if (strokeColor && lineWidth > 0 && to > from) {
        cairo_new_path(cr);
        appendPathToCairo(cr, path_);
        if (from > 0 || to < 1) trimCurrentPath(cr, from, to);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_cap(cr, lineCap == kCALineCapRound    ? CAIRO_LINE_CAP_ROUND
                               : lineCap == kCALineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, lineJoin == kCALineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                : lineJoin == kCALineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                               : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, miterLimit);
        if (!lineDashPattern.empty()) {
            cairo_set_dash(cr, lineDashPattern.data(), static_cast<int>(lineDashPattern.size()), lineDashPhase);
        }
        setCairoSource(cr, *strokeColor);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
