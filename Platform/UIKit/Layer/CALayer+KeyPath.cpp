// CALayer: its properties by the key paths animations use.
#include "CALayer.h"
#include "TransformComponents.h"

namespace {

// Matches the held type exactly: nothing is converted, and null tells the caller that the value
// does not fit.
template <class T>
const T* as(const CAAnimationValue& value) {
    return std::get_if<T>(&value);
}

// "transform.<part>" as one number of the taken-apart transform.
double* transformPart(TransformComponents& parts, const std::string& part) {
    // The pointer leads into the caller's `parts`, so setAnimatableValue can write through it and
    // then compose the result. Plain "scale" and "translation" cover two fields each and are
    // answered by the callers; null means that no single field has this name.
    if (part == "rotation" || part == "rotation.z") return &parts.rotation;
    if (part == "scale.x") return &parts.scaleX;
    if (part == "scale.y") return &parts.scaleY;
    if (part == "translation.x") return &parts.translationX;
    if (part == "translation.y") return &parts.translationY;
    return nullptr;
}

constexpr const char* kTransformPrefix = "transform.";

}  // namespace

// The type put in the result is the one setAnimatableValue expects for the same path, so a value
// read here can be written back. An unknown path gives an empty result.
std::optional<CAAnimationValue> CALayer::animatableValue(const std::string& keyPath) const {
    const State& s = state_;
    if (keyPath == "position") return s.position;
    if (keyPath == "position.x") return s.position.x;
    if (keyPath == "position.y") return s.position.y;
    if (keyPath == "bounds") return s.bounds;
    if (keyPath == "bounds.origin") return s.bounds.origin;
    if (keyPath == "bounds.size") return s.bounds.size;
    if (keyPath == "bounds.size.width") return s.bounds.size.width;
    if (keyPath == "bounds.size.height") return s.bounds.size.height;
    if (keyPath == "anchorPoint") return s.anchorPoint;
    if (keyPath == "zPosition") return s.zPosition;
    if (keyPath == "opacity") return static_cast<double>(s.opacity);
    if (keyPath == "hidden") return s.hidden ? 1.0 : 0.0;
    if (keyPath == "transform") return s.transform;
    if (keyPath == "backgroundColor") return s.backgroundColor;
    if (keyPath == "borderColor") return s.borderColor;
    if (keyPath == "borderWidth") return s.borderWidth;
    if (keyPath == "cornerRadius") return s.cornerRadius;
    if (keyPath == "shadowColor") return s.shadowColor;
    if (keyPath == "shadowOpacity") return static_cast<double>(s.shadowOpacity);
    if (keyPath == "shadowOffset") return s.shadowOffset;
    if (keyPath == "shadowRadius") return s.shadowRadius;
    // A search from the end limited to position 0 looks only at the start of the path, so this is
    // a prefix check.
    if (keyPath.rfind(kTransformPrefix, 0) == 0) {
        auto parts = TransformComponents::decompose(s.transform);
        std::string part = keyPath.substr(std::string(kTransformPrefix).size());
        // One number has to stand for both axes: scales of 2 and 4 read as 3. Writing that 3 back
        // sets both axes to 3, so the difference between them is lost.
        if (part == "scale") return (parts.scaleX + parts.scaleY) / 2;
        if (part == "translation") return CGSizeMake(parts.translationX, parts.translationY);
        if (double* number = transformPart(parts, part)) return *number;
    }
    return std::nullopt;
}

bool CALayer::setAnimatableValue(const std::string& keyPath, const CAAnimationValue& value) {
    // Marked before the path and the type are checked, so a refused value still counts as a
    // change. On a presentation copy the call does nothing.
    markChanged();
    State& s = state_;
    auto setNumber = [&](auto& field) {
        const double* number = as<double>(value);
        if (!number) return false;
        // The value holds a double; the cast brings it to the field's own type, which may differ.
        field = static_cast<std::decay_t<decltype(field)>>(*number);
        return true;
    };
    auto setValue = [&](auto& field) {
        using T = std::decay_t<decltype(field)>;
        const T* typed = as<T>(value);
        if (!typed) return false;
        field = *typed;
        return true;
    };
    if (keyPath == "position") return setValue(s.position);
    if (keyPath == "position.x") return setNumber(s.position.x);
    if (keyPath == "position.y") return setNumber(s.position.y);
    if (keyPath == "bounds") return setValue(s.bounds);
    if (keyPath == "bounds.origin") return setValue(s.bounds.origin);
    if (keyPath == "bounds.size") return setValue(s.bounds.size);
    if (keyPath == "bounds.size.width") return setNumber(s.bounds.size.width);
    if (keyPath == "bounds.size.height") return setNumber(s.bounds.size.height);
    if (keyPath == "anchorPoint") return setValue(s.anchorPoint);
    if (keyPath == "zPosition") return setNumber(s.zPosition);
    if (keyPath == "opacity") return setNumber(s.opacity);
    if (keyPath == "transform") return setValue(s.transform);
    if (keyPath == "backgroundColor") return setValue(s.backgroundColor);
    if (keyPath == "borderColor") return setValue(s.borderColor);
    if (keyPath == "borderWidth") return setNumber(s.borderWidth);
    if (keyPath == "cornerRadius") return setNumber(s.cornerRadius);
    if (keyPath == "shadowColor") return setValue(s.shadowColor);
    if (keyPath == "shadowOpacity") return setNumber(s.shadowOpacity);
    if (keyPath == "shadowOffset") return setValue(s.shadowOffset);
    if (keyPath == "shadowRadius") return setNumber(s.shadowRadius);
    if (keyPath == "hidden") {
        const double* number = as<double>(value);
        if (!number) return false;
        // An animation may pass through values between 0 and 1: 0.4 shows the layer, 0.5 and above
        // hides it.
        s.hidden = *number >= 0.5;
        return true;
    }
    if (keyPath.rfind(kTransformPrefix, 0) == 0) {
        // The transform is taken apart, one part is replaced and the whole is put together again,
        // so animating a rotation keeps the present scale and translation. `parts` is a local
        // copy: a false return below leaves the layer's transform untouched.
        auto parts = TransformComponents::decompose(s.transform);
        std::string part = keyPath.substr(std::string(kTransformPrefix).size());
        if (part == "translation") {
            const CGSize* size = as<CGSize>(value);
            if (!size) return false;
            parts.translationX = size->width;
            parts.translationY = size->height;
        } else if (part == "scale") {
            const double* number = as<double>(value);
            if (!number) return false;
            parts.scaleX = parts.scaleY = *number;
        } else {
            double* field = transformPart(parts, part);
            const double* number = as<double>(value);
            if (!field || !number) return false;
            *field = *number;
        }
        s.transform = parts.compose();
        return true;
    }
    return false;
}
