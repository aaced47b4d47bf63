#pragma once
// The numbers the today's picks screen shares between its deck of cards,
// its date ruler and its background: a card pitch of the screen width less
// 30, 94 ruler points per day, four cards a day, and four background
// colours that follow the centred card.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "NSDate.h"

namespace ZUVTodayFeaturesMetrics {

inline constexpr double kRulerStep = 94;
inline constexpr int64_t kCardsPerDay = 4;
inline constexpr std::array<uint32_t, 4> kColorList{0xe6453c, 0x208ace, 0x00b483, 0x765fc1};

// The distance between the centres of neighbouring cards.
double cardPitch(double screenWidth);
// The card height for a screen height; on unlisted screens the card keeps
// its design (a square cover and 162 points of text) within the deck.
double cardHeight(double screenWidth, double screenHeight);

// An empty label, then one "MM-dd" per four picks counting back from `today`.
std::vector<std::string> dayLabels(int64_t pickCount, NSDate today);

// The background at a deck offset: each centred card has its colour, and
// it flows into the next while the deck moves (red again after purple).
struct BlendedColor {
    double red, green, blue;
};
BlendedColor backgroundAtDeckOffset(double deckOffsetX, double screenWidth);

// Where a deck release comes to rest: the nearer multiple of the pitch.
double deckRestingOffset(double targetX, double screenWidth);
// Where a ruler release comes to rest: a day, the next one when more than
// 45 points past it.
double rulerRestingOffset(double targetX);
// The day a ruler offset stands on after it ended moving (a whole remainder
// of 46 or more rounds up), as an offset.
double rulerSettledOffset(double offsetX);
// The ruler offset of the day of the card centred at a deck offset.
double rulerOffsetForDeckOffset(double deckOffsetX, double screenWidth);
// The ruler offset of the day that holds a card.
double rulerOffsetForCard(int64_t cardIndex);
// The first card of the day a settled ruler offset shows.
int64_t firstCardForRulerOffset(double rulerOffsetX);

// The ruler's left overhang: where the band starts left of 0 so that a
// day's label sits under the centre marker.
double rulerOverhang(double screenWidth);
// The ruler's content width for `labelCount` labels.
double rulerContentWidth(int64_t labelCount, double screenWidth);
// The x of label `index` inside the ruler.
double rulerLabelX(int64_t index, double screenWidth, double screenHeight);

}  // namespace ZUVTodayFeaturesMetrics
