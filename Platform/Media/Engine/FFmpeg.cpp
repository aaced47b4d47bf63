/*
 * Gives FFmpeg's error codes as text and sends its log messages to the app's log at debug level.
 */
#include "FFmpeg.h"

#include <cstdarg>
#include <mutex>
#include <string_view>

#include "Log.h"

namespace {

void logLine(void* object, int level, const char* format, va_list arguments) {
    // FFmpeg calls a custom callback for messages of any level, so the level has to be checked
    // here.
    if (level > av_log_get_level() || !Log::isEnabled(LogLevel::Debug)) return;
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &printPrefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (!text.empty()) Log::write(LogLevel::Debug, "media: " + std::string(text));
}

}  // namespace

namespace FFmpeg {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void routeLogToAppLog() {
    static std::once_flag once;
    // The callback is global to the process, so repeated calls from any thread install it once.
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_WARNING);
        av_log_set_callback(logLine);
    });
}

}  // namespace FFmpeg
