#pragma once
// Side-by-side figures for the benchmark programs. A comparison times a
// measured way of doing some work beside a baseline way of doing the same
// work, in interleaved rounds (the measured side first in even rounds, the
// baseline first in odd ones) after one unrecorded warm-up of each, so that
// a change in the machine's load touches both sides alike. Each round gives
// a ratio measured / baseline; the figure is the median over the rounds.
// Both sides are timed on the wall clock and on the process's CPU clock,
// which counts every thread (the HTTP client's network thread, pool
// workers, the database queue's callers).
//
// A program adds its comparisons and returns BenchRatio::runAll(...) from
// main. Besides its table it prints a line per comparison for bench/run.sh:
//
//   RATIO <tab> program <tab> figure <tab> wall ratio <tab> CPU ratio <tab> goal ("-": none)
//
// followed by <tab> CPU goal when the comparison has one: the wall time
// holds the waits for a core on a busy machine, the CPU time only the work.
//
// A comparison that also wants instruction counts prints
//
//   INSTRUCTIONS <tab> program <tab> figure <tab> goal <tab> index
//
// and then --instructions=<index>:measured, :baseline and :none each make a
// run that sets up and warms up both sides of that comparison and then does
// the work of the one side named, once (none: no work). Counted whole under
// `valgrind --tool=callgrind` (every thread of the process), a side's
// instructions are its run's less those of the run without work;
// bench/run.sh does that.
//
// A figure a program measures on its own, against a goal or beside the
// others, goes to the same table as a FIGURE line (printFigure below):
//
//   FIGURE <tab> program <tab> figure <tab> measure <tab> value <tab> goal ("-": none)
//
//   bench_X [--rounds=N] [--instructions=I:SIDE] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Median.h"

namespace BenchRatio {

struct Side {
    // One iteration's work; false when it went wrong (the run is then void).
    std::function<bool()> work = nullptr;
    // Runs before each iteration, outside the timing (emptying a table).
    std::function<void()> setUp = nullptr;
};

struct Comparison {
    std::string figure;  // what is compared, as the table names it
    Side measured;
    Side baseline;
    double goal = 0;  // the highest acceptable median wall ratio; 0: none
    double cpuGoal = 0;  // the highest acceptable median CPU ratio; 0: none
    // The highest acceptable instruction ratio (bench/run.sh); 0: `goal`.
    double instructionGoal = 0;
    int64_t iterations = 1;  // of each side per round
    bool countInstructions = false;
};

void add(Comparison comparison);
int runAll(int argc, char** argv, const std::string& program);
// Whether this run only counts one side's instructions (--instructions=),
// so a program skips its other figures.
bool countsInstructions(int argc, char** argv);
// A FIGURE line; a goal of 0 prints the figure unjudged.
void printFigure(const std::string& program, const std::string& figure, const std::string& measure, double value,
                 double goal);

// ---------------------------------------------------------------------------

namespace detail {

inline std::vector<Comparison>& registry() {
    static std::vector<Comparison> comparisons;
    return comparisons;
}

struct Timing {
    double wallSeconds = 0;  // per iteration
    double cpuSeconds = 0;  // per iteration, every thread
    bool failed = false;
};

// Keeps each run's times by name; prints only a dot per run, as the table
// at the end says it all.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            Timing& timing = timings[run.run_name.function_name];
            double iterations = run.iterations > 0 ? double(run.iterations) : 1.0;
            timing.wallSeconds = run.real_accumulated_time / iterations;
            timing.cpuSeconds = run.cpu_accumulated_time / iterations;
            timing.failed = run.error_occurred;
        }
        std::fputc('.', stderr);
    }
    std::map<std::string, Timing> timings;
};

inline std::string runName(const Comparison& comparison, const char* side, int round) {
    return comparison.figure + " | " + side + " | " + (round < 0 ? std::string("warm-up") : std::to_string(round));
}

inline void registerSide(const Comparison& comparison, const Side& side, const char* name, int round) {
    Side copy = side;
    benchmark::RegisterBenchmark(runName(comparison, name, round).c_str(),
                                 [copy](benchmark::State& state) {
                                     for (auto _ : state) {
                                         if (copy.setUp) {
                                             state.PauseTiming();
                                             copy.setUp();
                                             state.ResumeTiming();
                                         }
                                         if (!copy.work()) {
                                             state.SkipWithError("the work went wrong");
                                             break;
                                         }
                                     }
                                 })
        ->Iterations(comparison.iterations)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

inline std::string duration(double seconds) {
    char text[32];
    if (seconds >= 1) std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3) std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else if (seconds >= 1e-6) std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    return text;
}

// The comparisons that want instruction counts, in the order of their index.
inline std::vector<const Comparison*> countedComparisons() {
    std::vector<const Comparison*> counted;
    for (const Comparison& comparison : registry())
        if (comparison.countInstructions) counted.push_back(&comparison);
    return counted;
}

// "I:measured", "I:baseline" or "I:none" (see the top of this file).
inline int runForInstructions(const std::string& program, const std::string& choice) {
    auto colon = choice.find(':');
    size_t index = std::strtoul(choice.c_str(), nullptr, 10);
    std::string side = colon == std::string::npos ? "" : choice.substr(colon + 1);
    auto counted = countedComparisons();
    if (index >= counted.size() || (side != "measured" && side != "baseline" && side != "none")) {
        std::fprintf(stderr, "%s: --instructions=%s names no counted comparison side\n", program.c_str(),
                     choice.c_str());
        return 2;
    }
    const Comparison& comparison = *counted[index];
    for (const Side* warm : {&comparison.measured, &comparison.baseline}) {
        if (warm->setUp) warm->setUp();
        warm->work();
    }
    const Side& chosen = side == "baseline" ? comparison.baseline : comparison.measured;
    if (chosen.setUp) chosen.setUp();
    if (side != "none" && !chosen.work()) {
        std::fprintf(stderr, "%s: %s went wrong\n", program.c_str(), choice.c_str());
        return 1;
    }
    return 0;
}

}  // namespace detail

inline bool countsInstructions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--instructions=", 15) == 0) return true;
    return false;
}

inline void printFigure(const std::string& program, const std::string& figure, const std::string& measure,
                        double value, double goal) {
    char goalText[32] = "-";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, "%.3f", goal);
    std::printf("FIGURE\t%s\t%s\t%s\t%.3f\t%s\n", program.c_str(), figure.c_str(), measure.c_str(), value, goalText);
}

inline void add(Comparison comparison) {
    detail::registry().push_back(std::move(comparison));
}

inline int runAll(int argc, char** argv, const std::string& program) {
    int rounds = 9;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--instructions=", 15) == 0)
            return detail::runForInstructions(program, argv[i] + 15);
        else rest.push_back(argv[i]);
    }

    const auto& comparisons = detail::registry();
    for (const Comparison& comparison : comparisons) {
        detail::registerSide(comparison, comparison.measured, "measured", -1);
        detail::registerSide(comparison, comparison.baseline, "baseline", -1);
        for (int round = 0; round < rounds; ++round) {
            bool measuredFirst = round % 2 == 0;
            const Side& first = measuredFirst ? comparison.measured : comparison.baseline;
            const Side& second = measuredFirst ? comparison.baseline : comparison.measured;
            detail::registerSide(comparison, first, measuredFirst ? "measured" : "baseline", round);
            detail::registerSide(comparison, second, measuredFirst ? "baseline" : "measured", round);
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    detail::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fputc('\n', stderr);

    std::printf("%s: median of %d interleaved rounds; CPU counts every thread\n", program.c_str(), rounds);
    std::printf("%-44s %12s %12s  %-22s %9s  %s\n", "figure", "measured", "baseline", "wall ratio (min-max)",
                "CPU ratio", "goal");
    auto counted = detail::countedComparisons();
    for (const Comparison& comparison : comparisons) {
        std::vector<double> measuredWall, baselineWall, wallRatios, cpuRatios;
        bool failed = false;
        for (int round = 0; round < rounds; ++round) {
            auto measured = reporter.timings.find(detail::runName(comparison, "measured", round));
            auto baseline = reporter.timings.find(detail::runName(comparison, "baseline", round));
            if (measured == reporter.timings.end() || baseline == reporter.timings.end()) continue;
            if (measured->second.failed || baseline->second.failed) failed = true;
            measuredWall.push_back(measured->second.wallSeconds);
            baselineWall.push_back(baseline->second.wallSeconds);
            wallRatios.push_back(measured->second.wallSeconds / baseline->second.wallSeconds);
            cpuRatios.push_back(measured->second.cpuSeconds / baseline->second.cpuSeconds);
        }
        if (wallRatios.empty()) continue;  // filtered out
        double wall = median(wallRatios);
        double cpu = median(cpuRatios);
        char range[32], goal[16], cpuGoal[16] = "";
        std::snprintf(range, sizeof range, "%.2f (%.2f-%.2f)", wall, *std::min_element(wallRatios.begin(), wallRatios.end()),
                      *std::max_element(wallRatios.begin(), wallRatios.end()));
        if (comparison.goal > 0) std::snprintf(goal, sizeof goal, "%.2f", comparison.goal);
        else std::snprintf(goal, sizeof goal, "-");
        if (comparison.cpuGoal > 0) std::snprintf(cpuGoal, sizeof cpuGoal, "%.2f", comparison.cpuGoal);
        std::printf("%-44s %12s %12s  %-22s %9.2f  %s%s%s%s%s\n", comparison.figure.c_str(),
                    detail::duration(median(measuredWall)).c_str(),
                    detail::duration(median(baselineWall)).c_str(), range, cpu,
                    comparison.goal > 0 ? "<= " : "", goal, comparison.cpuGoal > 0 ? ", CPU <= " : "", cpuGoal,
                    failed ? "  (a run failed)" : "");
        std::printf("RATIO\t%s\t%s\t%.3f\t%.3f\t%s", program.c_str(), comparison.figure.c_str(), wall, cpu,
                    failed ? "failed" : goal);
        if (comparison.cpuGoal > 0) std::printf("\t%s", failed ? "failed" : cpuGoal);
        std::printf("\n");
        if (comparison.countInstructions) {
            auto index = std::find(counted.begin(), counted.end(), &comparison) - counted.begin();
            char instructionGoal[16];
            if (comparison.instructionGoal > 0)
                std::snprintf(instructionGoal, sizeof instructionGoal, "%.2f", comparison.instructionGoal);
            std::printf("INSTRUCTIONS\t%s\t%s\t%s\t%td\n", program.c_str(), comparison.figure.c_str(),
                        comparison.instructionGoal > 0 ? instructionGoal : goal, index);
        }
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchRatio
