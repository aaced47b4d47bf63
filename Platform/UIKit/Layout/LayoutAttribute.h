#pragma once
// The words of auto layout: attributes of a view's alignment rectangle,
// relations, priorities and axes, and a view paired with one attribute
// (what `view->mas_bottom()` answers).
#include <cstdint>
#include <memory>

#include "Geometry.h"

class UIView;

enum NSLayoutAttribute : int64_t {
    NSLayoutAttributeNotAnAttribute = 0,
    NSLayoutAttributeLeft = 1,
    NSLayoutAttributeRight = 2,
    NSLayoutAttributeTop = 3,
    NSLayoutAttributeBottom = 4,
    NSLayoutAttributeLeading = 5,
    NSLayoutAttributeTrailing = 6,
    NSLayoutAttributeWidth = 7,
    NSLayoutAttributeHeight = 8,
    NSLayoutAttributeCenterX = 9,
    NSLayoutAttributeCenterY = 10,
    // The last line's baseline; views without text use their bottom.
    NSLayoutAttributeBaseline = 11,
};

enum NSLayoutRelation : int64_t {
    NSLayoutRelationLessThanOrEqual = -1,
    NSLayoutRelationEqual = 0,
    NSLayoutRelationGreaterThanOrEqual = 1,
};

enum UILayoutConstraintAxis : int64_t {
    UILayoutConstraintAxisHorizontal = 0,
    UILayoutConstraintAxisVertical = 1,
};

// 1...1000; a constraint below 1000 may be broken for a higher one.
using UILayoutPriority = double;
inline constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
inline constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
inline constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;
inline constexpr UILayoutPriority UILayoutPriorityFittingSizeLevel = 50;

// Targets of systemLayoutSizeFittingSize: as small or as large as the
// constraints allow.
inline constexpr CGSize UILayoutFittingCompressedSize{0, 0};
inline constexpr CGSize UILayoutFittingExpandedSize{10000, 10000};

// Width, height and the horizontal attributes act along the horizontal axis.
inline bool NSLayoutAttributeIsHorizontal(NSLayoutAttribute attribute) {
    return attribute == NSLayoutAttributeLeft || attribute == NSLayoutAttributeRight ||
           attribute == NSLayoutAttributeLeading || attribute == NSLayoutAttributeTrailing ||
           attribute == NSLayoutAttributeWidth || attribute == NSLayoutAttributeCenterX;
}

inline bool NSLayoutAttributeIsSize(NSLayoutAttribute attribute) {
    return attribute == NSLayoutAttributeWidth || attribute == NSLayoutAttributeHeight;
}

struct ViewAttribute {
    std::weak_ptr<UIView> view;
    NSLayoutAttribute attribute = NSLayoutAttributeNotAnAttribute;
};
