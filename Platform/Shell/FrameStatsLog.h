#pragma once
// What `quavel --frame-stats FILE` writes: one line per frame the window
// presents, tab-separated after a header line starting with "#":
//
//   seconds      monotonic time of the frame, from the first one
//   frame_cpu_ms CPU time of the main thread since the frame before (the
//                events, timers, layout and drawing that made this frame)
//   draw_cpu_ms  CPU time of compositing and presenting this frame alone
//   process_cpu_ms CPU time of every thread since the frame before
//   painted_px   device pixels painted again
//   moved_px     device pixels of scrolled content moved instead
//   blurs        blurs done afresh
//
// A scripted run in a window thus gives the figures the drawing
// benchmarks give.
#include <cstdio>
#include <memory>
#include <string>

class FrameStatsLog {
public:
    // Null with `error` set when the file cannot be written.
    static std::unique_ptr<FrameStatsLog> open(const std::string& path, std::string* error);
    ~FrameStatsLog();
    FrameStatsLog(const FrameStatsLog&) = delete;
    FrameStatsLog& operator=(const FrameStatsLog&) = delete;

    struct Frame {
        double seconds = 0;  // monotonic
        double frameCpuMs = 0;
        double drawCpuMs = 0;
        double processCpuMs = 0;
        long paintedPixels = 0;
        long movedPixels = 0;
        int blurs = 0;
    };
    void write(const Frame& frame);

    // CPU time of the calling thread and of the whole process, in ms.
    static double threadCpuMs();
    static double processCpuMs();

private:
    explicit FrameStatsLog(std::FILE* file) : file_(file) {}
    std::FILE* file_;
    double firstSeconds_ = -1;
};
