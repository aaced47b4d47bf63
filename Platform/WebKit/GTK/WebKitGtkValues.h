#pragma once
// Between WebKitGTK's values and errors and the web view's: a script's
// result or a posted message body becomes a Value through its JSON form,
// within limits (a page may send anything); engine errors become the
// NSErrors the phone's web view reports.
#include <glib.h>

#include <cstddef>
#include <memory>
#include <string>

#include "NSError.h"
#include "Value.h"

typedef struct _JSCValue JSCValue;

namespace WebKitGtkValues {

// The largest JSON form of a value taken from a page, and its deepest nesting.
inline constexpr std::size_t kMaximumBytes = 4 * 1024 * 1024;
inline constexpr int kMaximumDepth = 200;

// Undefined and null become a null value; what JSON cannot hold (a
// function, a cycle), what is too large or too deep, is an error.
Value valueFromJSC(JSCValue* value, std::shared_ptr<NSError>* error);
// JSON text from a page read within the limits; false when it is not.
bool valueFromJSONText(const char* text, Value* value, std::string* problem);

// A failed script evaluation (an exception, a result of another kind).
std::shared_ptr<NSError> scriptError(const GError* error);
// A failed page load, as URL and WebKit errors.
std::shared_ptr<NSError> loadError(const GError* error, const std::string& failingURL);

}  // namespace WebKitGtkValues
