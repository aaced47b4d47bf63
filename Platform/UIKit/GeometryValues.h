#pragma once
// Geometry inside a Value: how points, sizes and rectangles travel in
// property observations and notification user info (a scroll offset, the
// keyboard's frame). Each is a small JSON object; reading a value of
// another shape answers zero.
#include "Geometry.h"
#include "Value.h"

Value valueWithCGPoint(CGPoint point);
Value valueWithCGSize(CGSize size);
Value valueWithCGRect(CGRect rect);
Value valueWithUIEdgeInsets(UIEdgeInsets insets);

CGPoint CGPointValue(const Value& value);
CGSize CGSizeValue(const Value& value);
CGRect CGRectValue(const Value& value);
UIEdgeInsets UIEdgeInsetsValue(const Value& value);
