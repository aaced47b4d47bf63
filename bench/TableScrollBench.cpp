// A plain table of 1,000 rows of 80 points on a 375 x 667 screen: reloading
// it, and scrolling it from the top to the end in 10-point steps the way a
// drag moves the offset. The counters show the time per scroll step and the
// cells the table made (about one screen's worth, however far it scrolls).
//
//   bench_TableScrollBench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TextLayoutEngine.h"
#include "UITableView.h"

namespace {

constexpr int64_t kRows = 1000;
constexpr double kRowHeight = 80;
constexpr double kStep = 10;

class BenchRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override { return kRows; }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table, NSIndexPath path) override {
        auto cell = table->dequeueReusableCellWithIdentifierForIndexPath("row", path);
        cell->textLabel()->setText("row " + std::to_string(path.row));
        return cell;
    }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) override { return kRowHeight; }
    bool implementsHeightForRowAtIndexPath() const override { return true; }
};

struct BenchTable {
    std::shared_ptr<BenchRows> rows = std::make_shared<BenchRows>();
    std::shared_ptr<UITableView> table;

    BenchTable() {
        TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
        table = UITableView::create(CGRectMake(0, 0, 375, 667));
        table->registerClassForCellReuseIdentifier<UITableViewCell>("row");
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
};

// reloadData: every row's height asked again and the first screen of cells filled.
void BM_TableReloadData(benchmark::State& state) {
    BenchTable bench;
    for (auto _ : state) {
        bench.table->setContentOffset(CGPointZero);
        bench.table->reloadData();
        benchmark::DoNotOptimize(bench.table->visibleCells());
    }
    state.counters["cells_created"] = static_cast<double>(bench.table->cellsMadeByFactories());
}
BENCHMARK(BM_TableReloadData)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // CPU of every thread

// Top to bottom in 10-point steps; one iteration is the whole way.
void BM_TableScrollEndToEnd(benchmark::State& state) {
    BenchTable bench;
    bench.table->reloadData();
    double end = kRows * kRowHeight - bench.table->bounds().size.height;
    int64_t steps = 0;
    for (auto _ : state) {
        steps = 0;
        for (double y = 0; y <= end; y += kStep, ++steps) bench.table->setContentOffset(CGPointMake(0, y));
        // Back to the top for the next pass (one long jump, not timed as steps).
        state.PauseTiming();
        bench.table->setContentOffset(CGPointZero);
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["time_per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
    state.counters["cells_created"] = static_cast<double>(bench.table->cellsMadeByFactories());
}
BENCHMARK(BM_TableScrollEndToEnd)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // CPU of every thread

}  // namespace

BENCHMARK_MAIN();
