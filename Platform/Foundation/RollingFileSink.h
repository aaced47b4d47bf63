#pragma once
// A log output that writes to a file in a folder and starts a new file once
// the current one is `rollingPeriod` seconds old, keeping the newest
// `maximumFiles` files and deleting older ones. Ages are measured on the
// messages' own times (the app's wall clock), so a virtual clock rolls the
// files in tests. Each file is named after the moment it was started, in
// UTC; a new output continues the newest file while it is young enough, so
// relaunching the app does not use up the kept files.
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <mutex>
#include <string>

class RollingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    RollingFileSink(std::string folder, double rollingPeriod, std::size_t maximumFiles);
    ~RollingFileSink() override;

    // The file written to now; empty before the first message.
    std::string currentFilePath();

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    void openFileFor(double now);
    void deleteOldFiles();

    const std::string folder_;
    const double rollingPeriod_;
    const std::size_t maximumFiles_;
    std::FILE* file_ = nullptr;
    std::string path_;
    double fileStart_ = 0;
};
