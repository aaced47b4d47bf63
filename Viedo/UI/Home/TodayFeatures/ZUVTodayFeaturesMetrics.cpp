/*
 * Computes sizes, scroll offsets and background colours for a deck of cards and the day ruler that
 * moves with it. The functions keep no state. The two scroll scales meet in one rule: kCardsPerDay
 * card pitches on the deck equal one kRulerStep on the ruler.
 */
#include "ZUVTodayFeaturesMetrics.h"

#include <algorithm>
#include <cmath>

#include "DataCenter/Helpers/NSDate+Utilities.h"

namespace ZUVTodayFeaturesMetrics {

namespace {

constexpr double kTodayDeckChromeHeight = 64 + 40;  // own bar and ruler
constexpr double kTodayCardTextHeight = 162;
constexpr double kTodayCardGap = 20;

double channel(uint32_t hex, int shift) { return ((hex >> shift) & 0xff) / 255.0; }

}  // namespace

double cardPitch(double screenWidth) { return screenWidth - 30; }

double cardHeight(double screenWidth, double screenHeight) {
    if (screenHeight <= 480) return 360;
    if (screenHeight == 568) return 408;
    if (screenHeight == 667) return 487;
    if (screenHeight == 736) return 536;
    // Other screens get the designed height, capped by the room left. For 375 by 812 that is
    // min(487, 688) = 487; for 320 by 500 it is min(432, 376) = 376.
    const double designed = screenWidth - 50 + kTodayCardTextHeight;
    return std::max(0.0, std::min(designed, screenHeight - kTodayDeckChromeHeight - kTodayCardGap));
}

std::vector<std::string> dayLabels(int64_t pickCount, NSDate today) {
    std::vector<std::string> labels{""};
    // Rounds up, so a partly filled day gets a label too; a negative count gives no days.
    const int64_t days = (std::max<int64_t>(pickCount, 0) + kCardsPerDay - 1) / kCardsPerDay;
    for (int64_t day = 0; day < days; ++day)
        labels.push_back(NSDate_Utilities::formattedDateWithFormatString(
            NSDate_Utilities::dateByAddingDays(today, -day), "MM-dd"));
    return labels;
}

BlendedColor backgroundAtDeckOffset(double deckOffsetX, double screenWidth) {
    const uint32_t first = kColorList[0];
    if (deckOffsetX <= 0) return {channel(first, 16), channel(first, 8), channel(first, 0)};
    const auto pitch = static_cast<int64_t>(std::floor(screenWidth - 30));
    // Also guards the remainder and division below against a zero pitch.
    if (pitch <= 0) return {channel(first, 16), channel(first, 8), channel(first, 0)};
    const auto x = static_cast<int64_t>(std::floor(deckOffsetX));
    // Wraps round, so the last colour blends back into the first. On a 375-point screen the pitch
    // is 345, and offset 172 lies about halfway from the first colour to the second.
    const int64_t cycle = x % (static_cast<int64_t>(kColorList.size()) * pitch);
    const auto index = static_cast<std::size_t>(cycle / pitch);
    const double t = static_cast<double>(cycle % pitch) / static_cast<double>(pitch);
    const uint32_t from = kColorList[index];
    const uint32_t to = kColorList[(index + 1) % kColorList.size()];
    auto mix = [&](int shift) { return channel(from, shift) + (channel(to, shift) - channel(from, shift)) * t; };
    return {mix(16), mix(8), mix(0)};
}

double deckRestingOffset(double targetX, double screenWidth) {
    const double pitch = cardPitch(screenWidth);
    if (pitch <= 0) return targetX;
    const double n = std::floor(targetX / pitch);
    // Exactly half a pitch falls back to the lower card: with a pitch of 345, 172.5 gives 0 and
    // 173 gives 345.
    return targetX - n * pitch > pitch / 2 ? (n + 1) * pitch : n * pitch;
}

double rulerRestingOffset(double targetX) {
    const double m = std::floor(targetX / kRulerStep);
    return targetX - m * kRulerStep > 45 ? (m + 1) * kRulerStep : m * kRulerStep;
}

double rulerSettledOffset(double offsetX) {
    const double m = std::floor(offsetX / kRulerStep);
    // Works on whole points: a remainder of 45.5 stays on the lower step here, while
    // rulerRestingOffset moves it up.
    return std::floor(offsetX - m * kRulerStep) >= 46 ? (m + 1) * kRulerStep : m * kRulerStep;
}

double rulerOffsetForDeckOffset(double deckOffsetX, double screenWidth) {
    const double pitch = std::floor(screenWidth - 30);
    if (pitch <= 0 || deckOffsetX <= 0) return 0;
    // Moves in whole days only.
    return kRulerStep * std::floor(std::floor(deckOffsetX) / (kCardsPerDay * pitch));
}

double rulerOffsetForCard(int64_t cardIndex) {
    return kRulerStep * static_cast<double>(std::max<int64_t>(cardIndex, 0) / kCardsPerDay);
}

int64_t firstCardForRulerOffset(double rulerOffsetX) {
    return kCardsPerDay * static_cast<int64_t>(std::max(0.0, std::floor(rulerOffsetX / kRulerStep)));
}

double rulerOverhang(double screenWidth) {
    const double half = screenWidth / 2;
    // The distance from mid-screen to the next step mark; a full step when the middle falls
    // exactly on a mark.
    return kRulerStep * std::floor(half / kRulerStep) + kRulerStep - half;
}

double rulerContentWidth(int64_t labelCount, double screenWidth) {
    // Two labels exactly fill the screen, and each further one adds one step of scrolling.
    return static_cast<double>(labelCount) * kRulerStep - 2 * kRulerStep + screenWidth;
}

double rulerLabelX(int64_t index, double screenWidth, double screenHeight) {
    const double k = screenHeight == 736 ? 2 : 1;
    return (static_cast<double>(index) + k) * kRulerStep - 30 - rulerOverhang(screenWidth);
}

}  // namespace ZUVTodayFeaturesMetrics
