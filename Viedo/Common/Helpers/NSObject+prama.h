#pragma once
// One value handed along with any object: a screen sets it on the
// controller or view it is about to show, which reads it back there.
#include <optional>

#include "NSIndexPath.h"
#include "NSObject.h"
#include "Value.h"

namespace NSObject_prama {

// Null when none was set.
Value parameter(const NSObject& object);
// A null value removes it. The object keeps the value (and an object in it)
// alive.
void setParameter(NSObject& object, Value parameter);

// A list row's control carries its index path as the parameter; the row's
// handler reads it back (none when the parameter is anything else).
void setIndexPathParameter(NSObject& object, NSIndexPath indexPath);
std::optional<NSIndexPath> indexPathParameter(const NSObjectPtr& object);

}  // namespace NSObject_prama
