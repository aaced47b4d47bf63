#pragma once
// One value handed along with any object: a screen sets it on the
// controller or view it is about to show, which reads it back there.
#include "NSObject.h"
#include "Value.h"

namespace NSObject_prama {

// Null when none was set.
Value parameter(const NSObject& object);
// A null value removes it. The object keeps the value (and an object in it)
// alive.
void setParameter(NSObject& object, Value parameter);

}  // namespace NSObject_prama
