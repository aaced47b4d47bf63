#pragma once
// A console reporter that also keeps each benchmark's time per iteration
// (the median when repeated) by function name, for the ratios a benchmark
// program prints at the end, and the same for its counters.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!single && !median) continue;
            const std::string& name = run.run_name.function_name;
            milliseconds[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters) counters[name][counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds;
    std::map<std::string, std::map<std::string, double>> counters;
};
