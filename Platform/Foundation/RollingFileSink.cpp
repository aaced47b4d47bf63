/*
 * Appends each formatted log message to a file named after its start time in UTC, changes to a new
 * file when the rolling period is over, and deletes the oldest files beyond the maximum. Writing a
 * message drives all of this: it opens a file when none is open or the period has ended, and each
 * opening ends with the clean-up. The file names are the only record that outlasts a run, so their
 * format must stay readable by startOf and sortable as text.
 */
#include "RollingFileSink.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "quavel-";
constexpr std::string_view kExtension = ".log";
constexpr const char* kTimeFormat = "%Y-%m-%d--%H-%M-%S";

// Drops the fraction of a second, so files started within the same second share a name. UTC keeps
// local clock changes from upsetting the order.
std::string fileNameFor(double start) {
    const std::time_t seconds = static_cast<std::time_t>(start);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, kTimeFormat, &parts);
    return std::string(kPrefix) + text + std::string(kExtension);
}

// The start time a log file's name records; nullopt for other files.
std::optional<double> startOf(const std::string& fileName) {
    if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kExtension)) return std::nullopt;
    // The prefix and extension cannot overlap, so a name that has both is long enough and the
    // subtraction cannot wrap.
    const std::string stamp = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kExtension.size());
    std::tm parts{};
    const char* end = strptime(stamp.c_str(), kTimeFormat, &parts);
    // Text left over after the time also rules a file out, so a renamed copy is neither continued
    // nor deleted.
    if (!end || *end) return std::nullopt;
    // Reads the parts as UTC, matching gmtime_r above; mktime would shift them by the local time
    // zone.
    return static_cast<double>(timegm(&parts));
}

// The log files in the folder, oldest first (their names sort by time).
std::vector<std::string> logFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (startOf(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

double secondsOf(spdlog::log_clock::time_point time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}
}  // namespace

// At least one file is allowed, since the one being written is never deleted.
RollingFileSink::RollingFileSink(std::string folder, double rollingPeriod, std::size_t maximumFiles)
    : folder_(std::move(folder)), rollingPeriod_(rollingPeriod), maximumFiles_(std::max<std::size_t>(maximumFiles, 1)) {}

RollingFileSink::~RollingFileSink() {
    if (file_) std::fclose(file_);
}

std::string RollingFileSink::currentFilePath() {
    std::lock_guard lock(mutex_);
    return path_;
}

void RollingFileSink::sink_it_(const spdlog::details::log_msg& message) {
    const double now = secondsOf(message.time);
    // After a failed opening the file stays null, so the next message tries again. With a start of
    // 1000 and a period of 3600, a message at 4599 stays in the file and one at 4600 opens a new
    // one.
    if (!file_ || now >= fileStart_ + rollingPeriod_) openFileFor(now);
    if (!file_) return;  // the folder cannot be written: the message is dropped
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    std::fwrite(line.data(), 1, line.size(), file_);
    // Every line reaches the file at once, so a crash loses nothing.
    std::fflush(file_);
}

void RollingFileSink::flush_() {
    if (file_) std::fflush(file_);
}

void RollingFileSink::openFileFor(double now) {
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    std::string name = fileNameFor(now);
    double start = now;
    if (!file_) {
        // A new output continues the newest file while it is young enough.
        const auto existing = logFileNames(folder_);
        if (!existing.empty()) {
            const double newestStart = *startOf(existing.back());
            // A name that lies in the future is not continued. The period still counts from the
            // old start: a file begun at 1000 and continued at 2000 ends at 4600, not 5600.
            if (newestStart <= now && now < newestStart + rollingPeriod_) {
                name = existing.back();
                start = newestStart;
            }
        }
    } else {
        std::fclose(file_);
    }
    path_ = folder_ + "/" + name;
    fileStart_ = start;
    // Append mode keeps the lines already in a continued file.
    file_ = std::fopen(path_.c_str(), "ab");
    deleteOldFiles();
}

void RollingFileSink::deleteOldFiles() {
    auto names = logFileNames(folder_);
    const std::string current = fs::path(path_).filename().string();
    std::erase(names, current);  // kept whatever its name says
    // Also keeps the unsigned subtraction below from wrapping. With a maximum of 3 and 4 other
    // files, the surplus is 4 + 1 - 3 = 2, and the two oldest go.
    if (names.size() + 1 <= maximumFiles_) return;
    const std::size_t surplus = names.size() + 1 - maximumFiles_;
    std::error_code ignored;
    // A file that cannot be removed is skipped and comes up again at the next opening.
    for (std::size_t i = 0; i < surplus; ++i) fs::remove(fs::path(folder_) / names[i], ignored);
}
