#pragma once
// The process-wide clocks. Wall time (dates, server time, "today") and
// monotonic time (timers, time-outs, animations) follow the system in the
// app; tests swap in a virtual clock that only moves when the run loop is
// advanced (NSRunLoop::advance).

// A date so far ahead that a timer set to it never fires.
inline constexpr double kDistantFuture = 64092211200.0;

class Clock {
public:
    // Seconds since 1 January 1970 UTC.
    static double wallTime();
    // Seconds from an arbitrary origin; never goes back.
    static double monotonicTime();

    static bool isVirtual();
    // Switches to the virtual clock, wall time starting at `wallStart`.
    static void useVirtual(double wallStart);
    static void useSystem();

    // Virtual clock only: moves both clocks forward (a negative step is ignored).
    static void advanceVirtual(double seconds);
    // Virtual clock only: the device's wall clock jumps; monotonic time does not.
    static void setVirtualWallTime(double wallTime);
};
