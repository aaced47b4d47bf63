// Constraint layout of a feed row: a content view with 12 constrained
// subviews (labels, buttons, plain views, a description that wraps), the
// size of a list cell. Text is measured by the deterministic engine, so the
// figures are the layout's own cost; the Pango variants measure with the
// app's engine, each new row with texts of its own (as a feed's rows are),
// beside the raw Pango work of laying those texts out once. Two figures are
// judged (FIGURE lines for bench/run.sh), each the median over interleaved
// rounds of the main thread's CPU, on one core (bench/run.sh pins it):
//
//   a reused row given new texts and laid out again: goal <= 30 us beyond
//     the raw Pango layout of those texts
//   a new row's first layout: goal <= 1.3 x the raw Pango work of its texts
//
//   bench_LayoutBench [--rounds=N] [Google Benchmark flags]
//     (time per iteration = time per layout)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ConstraintMaker.h"
#include "Median.h"
#include "NSAttributedString.h"
#include "ProcessMemory.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UIButton.h"
#include "UILabel.h"

namespace {

// The row's texts; `serial` makes them the texts of one row of many.
struct RowTexts {
    std::string nick, time, plays, duration, description;
    explicit RowTexts(int serial = 0) {
        std::string n = serial ? " " + std::to_string(serial) : "";
        nick = "uploader nickname" + n;
        time = "3 hours ago";
        plays = "12.5 thousand plays" + n;
        duration = "  03:25  ";
        description = "a description long enough to wrap over two or three lines at the width of a "
                      "phone screen, with a few more words to make sure of it" + n;
    }
};

std::shared_ptr<UILabel> label(const std::string& text, double size, int64_t lines = 1) {
    auto view = UILabel::create();
    view->setFont(UIFont::systemFontOfSize(size));
    view->setNumberOfLines(lines);
    view->setText(text);
    return view;
}

std::shared_ptr<UIButton> button(const std::string& title) {
    auto view = UIButton::buttonWithType(UIButtonTypeCustom);
    view->setTitle(title, UIControlStateNormal);
    return view;
}

// The row of a video feed: uploader strip, cover with its marks, a
// description and the action bar.
UIViewPtr makeRow(double width, const RowTexts& texts = RowTexts()) {
    auto content = UIView::create(CGRectMake(0, 0, width, 44));
    auto avatar = UIView::create();
    auto nick = label(texts.nick, 14);
    auto time = label(texts.time, 11);
    auto plays = label(texts.plays, 11);
    auto follow = button("follow");
    auto cover = UIView::create();
    auto duration = label(texts.duration, 11);
    auto playMark = UIView::create();
    auto description = label(texts.description, 15, 0);
    auto actions = UIView::create();
    auto like = button("like 1024");
    auto separator = UIView::create();
    for (const UIViewPtr& view : std::vector<UIViewPtr>{avatar, nick, time, plays, follow, cover, duration, playMark,
                                                        description, actions, like, separator}) {
        content->addSubview(view);
    }
    avatar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.top.equalTo(content).offset(15);
        make.size.equalTo(CGSizeMake(30, 30));
    });
    nick->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(avatar->mas_right()).offset(8);
        make.top.equalTo(avatar);
        make.right.lessThanOrEqualTo(follow->mas_left()).offset(-8);
    });
    time->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(nick);
        make.bottom.equalTo(avatar);
    });
    plays->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(time->mas_right()).offset(8);
        make.centerY.equalTo(time);
    });
    follow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(content).offset(-10);
        make.centerY.equalTo(avatar);
        make.width.greaterThanOrEqualTo(60);
    });
    cover->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(avatar->mas_bottom()).offset(15);
        make.height.equalTo(cover->mas_width()).multipliedBy(0.75);
    });
    duration->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(cover).offset(-10);
        make.top.equalTo(cover).offset(10);
        make.height.equalTo(20);
    });
    playMark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(cover);
        make.size.equalTo(CGSizeMake(70, 70));
    });
    description->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(10);
        make.right.equalTo(content).offset(-10);
        make.top.equalTo(cover->mas_bottom()).offset(15);
    });
    actions->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(content);
        make.top.equalTo(description->mas_bottom()).offset(10);
        make.bottom.equalTo(content).offset(-20);
        make.height.equalTo(40);
    });
    like->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(actions);
        make.height.equalTo(actions);
    });
    separator->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(content);
        make.height.equalTo(15);
    });
    return content;
}

// The row resized between two screen widths and laid out again: the
// incremental path a list takes as cells change size.
void BM_RowLayoutAfterResize(benchmark::State& state) {
    TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
    auto row = makeRow(375);
    row->layoutIfNeeded();
    bool wide = false;
    for (auto _ : state) {
        row->setFrame(CGRectMake(0, 0, wide ? 375 : 320, 600));
        row->layoutIfNeeded();
        wide = !wide;
    }
}
BENCHMARK(BM_RowLayoutAfterResize)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // CPU of every thread

// The row's height for a width, as the cell-height cache asks it: a
// detached solver built and solved per query.
void BM_RowFittingHeight(benchmark::State& state) {
    TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
    auto row = makeRow(375);
    bool wide = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(row->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
            CGSizeMake(wide ? 375 : 320, 0), UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel));
        wide = !wide;
    }
}
BENCHMARK(BM_RowFittingHeight)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // CPU of every thread

// A new row made, constrained and laid out for the first time.
void BM_RowFirstLayout(benchmark::State& state) {
    TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
    for (auto _ : state) {
        auto row = makeRow(375);
        row->layoutIfNeeded();
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_RowFirstLayout)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // CPU of every thread

// With Pango: the row resized between two widths and laid out again.
void BM_RowRelayoutPango(benchmark::State& state) {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    auto row = makeRow(375);
    row->layoutIfNeeded();
    bool wide = false;
    for (auto _ : state) {
        row->setFrame(CGRectMake(0, 0, wide ? 375 : 320, 600));
        row->layoutIfNeeded();
        wide = !wide;
    }
}
BENCHMARK(BM_RowRelayoutPango)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Lays each one-line text out once with Pango, and the description wrapped
// at the row's width, keeping nothing.
void layOutOnceWithPango(const std::vector<std::pair<std::string, double>>& lines, const std::string& description) {
    auto engine = TextLayoutEngine::pango();
    auto font = [](double size) { return NSAttributes{{NSFontAttributeName, UIFont::systemFontOfSize(size)}}; };
    TextLayoutOptions line, wrapped;
    wrapped.width = 355;
    for (const auto& [text, size] : lines) {
        benchmark::DoNotOptimize(engine->layout(*NSAttributedString::create(text, font(size)), line));
    }
    benchmark::DoNotOptimize(engine->layout(*NSAttributedString::create(description, font(15)), wrapped));
}

// Microseconds of this thread's CPU that `work` takes.
template <class Work>
double cpuMicroseconds(Work&& work) {
    const double start = threadCpuMs();
    work();
    return (threadCpuMs() - start) * 1e3;
}

// The judged steps with Pango, one row's worth each, every one with texts
// no step had before (as a feed's rows have).
class PangoRowSteps {
public:
    PangoRowSteps() {
        TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
        makeRow(375)->layoutIfNeeded();  // the fonts loaded
        reused_->layoutIfNeeded();
    }

    // A row reused for another video, as a list's cell is: its texts that
    // differ from row to row (nickname, plays, description) set anew, then
    // laid out again.
    double reusedRowGivenNewTexts() {
        RowTexts texts(++serial_);
        return cpuMicroseconds([&] {
            label(1).setText(texts.nick);
            label(3).setText(texts.plays);
            label(8).setText(texts.description);
            reused_->layoutIfNeeded();
        });
    }
    // The raw work of those new texts.
    double rawPangoOfNewTexts() {
        RowTexts texts(++serial_);
        return cpuMicroseconds([&] { layOutOnceWithPango({{texts.nick, 14}, {texts.plays, 11}}, texts.description); });
    }
    // A new row of new texts, made and constrained (not timed), then laid
    // out for the first time.
    double newRowFirstLayout() {
        UIViewPtr row = makeRow(375, RowTexts(++serial_));
        return cpuMicroseconds([&] { row->layoutIfNeeded(); });
    }
    // The raw work in a new row: each of its texts.
    double rawPangoOfRowTexts() {
        RowTexts texts(++serial_);
        return cpuMicroseconds([&] {
            layOutOnceWithPango({{texts.nick, 14}, {texts.time, 11}, {texts.plays, 11}, {texts.duration, 11},
                                 {"follow", 15}, {"like 1024", 15}},
                                texts.description);
        });
    }

private:
    UIViewPtr reused_ = makeRow(375);
    int serial_ = 0;

    UILabel& label(std::size_t index) { return static_cast<UILabel&>(*reused_->subviews()[index]); }
};

// Per-step microseconds of two steps timed in interleaved rounds (the
// measured step first in even rounds, the baseline first in odd ones), so
// that a change in the machine's load touches both alike.
struct RoundTimes {
    std::vector<double> measured, baseline;
};

template <class Measured, class Baseline>
RoundTimes interleavedRounds(int rounds, int stepsPerRound, Measured&& measured, Baseline&& baseline) {
    auto perStep = [&](auto& step) {
        double total = 0;
        for (int i = 0; i < stepsPerRound; ++i) total += step();
        return total / stepsPerRound;
    };
    perStep(measured);  // warm-up, not kept
    perStep(baseline);
    RoundTimes times;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            times.measured.push_back(perStep(measured));
            times.baseline.push_back(perStep(baseline));
        } else {
            times.baseline.push_back(perStep(baseline));
            times.measured.push_back(perStep(measured));
        }
    }
    return times;
}

// A figure against its goal, and its FIGURE line for bench/run.sh.
void printFigure(const char* figure, const char* measure, double value, double goal) {
    std::printf("%s: %.2f %s (goal <= %.2f)\n", figure, value, measure, goal);
    std::printf("FIGURE\tLayoutBench\t%s\t%s\t%.3f\t%.3f\n", figure, measure, value, goal);
}

}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::keepFreedMemory();  // as the app does
    int rounds = 15;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, std::atoi(argv[i] + 9));
        else rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The judged figures: medians over interleaved rounds of 100 rows a side.
    constexpr int kRowsPerRound = 100;
    PangoRowSteps steps;
    RoundTimes reused = interleavedRounds(
        rounds, kRowsPerRound, [&] { return steps.reusedRowGivenNewTexts(); },
        [&] { return steps.rawPangoOfNewTexts(); });
    RoundTimes first = interleavedRounds(
        rounds, kRowsPerRound, [&] { return steps.newRowFirstLayout(); }, [&] { return steps.rawPangoOfRowTexts(); });
    std::vector<double> beyond, ratios;
    for (int round = 0; round < rounds; ++round) {
        beyond.push_back(reused.measured[round] - reused.baseline[round]);
        ratios.push_back(first.measured[round] / first.baseline[round]);
    }
    std::printf("median of %d interleaved rounds of %d rows a side, this thread's CPU:\n", rounds, kRowsPerRound);
    std::printf("  reused row given new texts %.1f us, raw Pango of those texts %.1f us\n", median(reused.measured),
                median(reused.baseline));
    std::printf("  new row's first layout %.1f us, raw Pango of its texts %.1f us\n", median(first.measured),
                median(first.baseline));
    printFigure("reused row given new texts, beyond their raw Pango layout", "us", median(beyond), 30);
    printFigure("first layout of a new row / raw Pango of its texts", "ratio", median(ratios), 1.3);
    return 0;
}
