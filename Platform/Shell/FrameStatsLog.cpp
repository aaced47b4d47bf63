/*
 * Writes frame figures to a text file that the object owns from open() until its destructor closes
 * it, and reads the CPU clocks in milliseconds.
 */
#include "FrameStatsLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

double cpuMs(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

}  // namespace

std::unique_ptr<FrameStatsLog> FrameStatsLog::open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (error) *error = "cannot write frame statistics to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // The column order here must match the format string in write().
    std::fputs("# seconds\tframe_cpu_ms\tdraw_cpu_ms\tprocess_cpu_ms\tpainted_px\tmoved_px\tblurs\n", file);
    std::fflush(file);
    return std::unique_ptr<FrameStatsLog>(new FrameStatsLog(file));
}

FrameStatsLog::~FrameStatsLog() {
    std::fclose(file_);
}

void FrameStatsLog::write(const Frame& frame) {
    // A negative firstSeconds_ means no frame was written yet. The first frame then sets the zero
    // point: frames at 12.500 and 12.516 are written as 0.0000 and 0.0160.
    if (firstSeconds_ < 0) firstSeconds_ = frame.seconds;
    std::fprintf(file_, "%.4f\t%.3f\t%.3f\t%.3f\t%ld\t%ld\t%d\n", frame.seconds - firstSeconds_, frame.frameCpuMs,
                 frame.drawCpuMs, frame.processCpuMs, frame.paintedPixels, frame.movedPixels, frame.blurs);
    // Read while the app runs (and kept whole if it is killed).
    std::fflush(file_);
}

double FrameStatsLog::threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

double FrameStatsLog::processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}
