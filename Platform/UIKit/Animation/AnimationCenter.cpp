#include "AnimationCenter.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "LayerAnimations.h"

namespace {

// Animations live on the main thread only. The list outlives every layer
// (layers may go in static destruction).
std::vector<LayerAnimations*>& tracked() {
    static auto* all = new std::vector<LayerAnimations*>;
    return *all;
}

bool isTracked(LayerAnimations* animations) {
    const auto& all = tracked();
    return std::find(all.begin(), all.end(), animations) != all.end();
}

// Completions may start animations that end later still; this many rounds
// covers any real chain and stops a completion that always starts another.
constexpr int kMaximumRounds = 64;

}  // namespace

void AnimationCenter::track(LayerAnimations* animations) {
    tracked().push_back(animations);
}

void AnimationCenter::untrack(LayerAnimations* animations) {
    auto& all = tracked();
    all.erase(std::remove(all.begin(), all.end(), animations), all.end());
}

bool AnimationCenter::hasRunningAnimations() {
    return std::any_of(tracked().begin(), tracked().end(), [](LayerAnimations* animations) { return !animations->empty(); });
}

void AnimationCenter::finishAll() {
    for (int round = 0; round < kMaximumRounds; ++round) {
        std::vector<std::tuple<double, std::uint64_t, LayerAnimations*>> due;
        for (LayerAnimations* animations : tracked()) {
            for (const auto& ending : animations->endings()) due.emplace_back(ending.time, ending.sequence, animations);
        }
        if (due.empty()) return;
        std::sort(due.begin(), due.end());
        for (const auto& [time, sequence, animations] : due) {
            // A completion may have taken the layer away meanwhile.
            if (isTracked(animations)) animations->finish(sequence);
        }
    }
}
