#include "Common/Helpers/NSObject+prama.h"

namespace NSObject_prama {

namespace {
constexpr const char* kParameterKey = "NSObject_prama.parameter";
}

Value parameter(const NSObject& object) { return object.attachedValue(kParameterKey); }

void setParameter(NSObject& object, Value parameter) { object.setAttachedValue(kParameterKey, std::move(parameter)); }

}  // namespace NSObject_prama
