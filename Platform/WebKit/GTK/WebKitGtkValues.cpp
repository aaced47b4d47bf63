/*
 * Turns what a page or the engine hands over into the app's own values and errors. A script value
 * goes through its JSON text, whose size is checked before parsing and whose depth is limited by
 * the parser, and a refusal comes back as text that valueFromJSC wraps in an NSError. Engine
 * errors are sorted by GError domain first and by code second, with an unknown error as the
 * fallback.
 */
#include "WebKitGtkValues.h"

#include <gio/gio.h>
#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <string_view>

#include "JsonParsing.h"
#include "URLError.h"
#include "WKError.h"
#include "WebKitGtkLibrary.h"

namespace WebKitGtkValues {

bool valueFromJSONText(const char* text, Value* value, std::string* problem) {
    std::string_view json = text ? std::string_view(text) : std::string_view();
    // Checked before parsing, so oversized text costs no parse; exactly 4 * 1024 * 1024 = 4194304
    // bytes still passes.
    if (json.size() > kMaximumBytes) {
        *problem = "the value is larger than " + std::to_string(kMaximumBytes) + " bytes";
        return false;
    }
    bool tooDeep = false;
    Json parsed = JsonParsing::parse(json, &tooDeep, kMaximumDepth);
    // Tested ahead of is_discarded() so that deep nesting gets its own message instead of the
    // general one.
    if (tooDeep) {
        *problem = "the value is nested more than " + std::to_string(kMaximumDepth) + " levels deep";
        return false;
    }
    if (parsed.is_discarded()) {
        *problem = "the value is no JSON";
        return false;
    }
    *value = Value(std::move(parsed));
    return true;
}

Value valueFromJSC(JSCValue* value, std::shared_ptr<NSError>* error) {
    // A null result leaves *error untouched, so callers tell failure by the error being set, not
    // by the value returned.
    if (!value || jsc_value_is_undefined(value) || jsc_value_is_null(value)) return Value();
    char* json = jsc_value_to_json(value, 0);
    if (!json) {
        *error = WKError::make(WKErrorJavaScriptResultTypeIsUnsupported, "JavaScript result type is unsupported");
        return Value();
    }
    Value result;
    std::string problem;
    bool read = valueFromJSONText(json, &result, &problem);
    g_free(json);
    if (!read) *error = WKError::make(WKErrorJavaScriptResultTypeIsUnsupported, problem);
    return result;
}

std::shared_ptr<NSError> scriptError(const GError* error) {
    std::string message = error && error->message ? error->message : "JavaScript failed";
    if (error && error->domain == WEBKIT_JAVASCRIPT_ERROR) {
        // Only a script that failed counts as an exception; the domain's other codes are reported
        // as an unsupported result.
        bool threw = error->code == WEBKIT_JAVASCRIPT_ERROR_SCRIPT_FAILED;
        return WKError::make(threw ? WKErrorJavaScriptExceptionOccurred : WKErrorJavaScriptResultTypeIsUnsupported,
                             message);
    }
    return WKError::make(WKErrorUnknown, message);
}

std::shared_ptr<NSError> loadError(const GError* error, const std::string& failingURL) {
    std::string message = error && error->message ? error->message : "";
    auto url = [&](URLErrorKind kind) { return URLError::make(kind, failingURL, message); };
    if (!error) return url(URLErrorKind::Unknown);
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        switch (error->code) {
            // Cancellation skips the url helper, so the engine's message is dropped here and in
            // the GIO case below.
            case WEBKIT_NETWORK_ERROR_CANCELLED: return URLError::make(URLErrorKind::Cancelled, failingURL);
            case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL: return url(URLErrorKind::UnsupportedURL);
            case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: return url(URLErrorKind::CannotReadFile);
            default: return url(URLErrorKind::Unknown);
        }
    }
    // The engine's code is passed on unchanged: a load interrupted by a policy change is 102 in
    // WebKitGTK and in WebKitErrorFrameLoadInterruptedByPolicyChange alike.
    if (error->domain == WEBKIT_POLICY_ERROR) return WKError::makeWebKit(error->code, message, failingURL);
    if (error->domain == G_RESOLVER_ERROR) return url(URLErrorKind::CannotFindHost);
    if (error->domain == G_TLS_ERROR) return url(URLErrorKind::ServerCertificateUntrusted);
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_CANCELLED: return URLError::make(URLErrorKind::Cancelled, failingURL);
            case G_IO_ERROR_TIMED_OUT: return url(URLErrorKind::TimedOut);
            case G_IO_ERROR_CONNECTION_REFUSED:
            case G_IO_ERROR_HOST_UNREACHABLE:
            case G_IO_ERROR_NETWORK_UNREACHABLE: return url(URLErrorKind::CannotConnectToHost);
            case G_IO_ERROR_BROKEN_PIPE: return url(URLErrorKind::NetworkConnectionLost);
            default: break;
        }
    }
    return url(URLErrorKind::Unknown);
}

}  // namespace WebKitGtkValues
