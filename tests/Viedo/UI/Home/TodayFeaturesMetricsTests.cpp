// The numbers the today's picks screen shares between deck, ruler and
// background on a 375-point screen (pitch 345): day labels, the colour of
// each centred card and the flow between them, and the day the ruler shows
// for a card and the other way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuavelTest.h"
#include "TestDates.h"
#include "UI/Home/TodayFeatures/ZUVTodayFeaturesMetrics.h"

namespace {

namespace Metrics = ZUVTodayFeaturesMetrics;

using TodayFeaturesMetricsTest = QuavelTest;

constexpr double kWidth = 375;
constexpr double kPitch = 345;

::testing::AssertionResult ColorIs(const Metrics::BlendedColor& color, uint32_t hex) {
    const double expected[] = {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
    const double actual[] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 1.0 / 255)
            return ::testing::AssertionFailure()
                   << "channel " << i << " is " << actual[i] * 255 << ", expected " << expected[i] * 255;
    return ::testing::AssertionSuccess();
}

TEST_F(TodayFeaturesMetricsTest, OneLabelPerFourPicksAfterAnEmptyOne) {
    const NSDate today = dateAt(2026, 3, 2, 12);
    const auto thirty = Metrics::dayLabels(30, today);
    ASSERT_EQ(thirty.size(), 9u);  // 8 days, the eighth holding two picks
    EXPECT_EQ(thirty[0], "");
    EXPECT_EQ(thirty[1], "03-02");
    EXPECT_EQ(thirty[2], "03-01");
    EXPECT_EQ(thirty[3], "02-28");
    EXPECT_EQ(thirty[8], "02-23");
    EXPECT_EQ(Metrics::dayLabels(4, today).size(), 2u);
    EXPECT_EQ(Metrics::dayLabels(5, today).size(), 3u);
    EXPECT_EQ(Metrics::dayLabels(0, today), std::vector<std::string>{""});
}

TEST_F(TodayFeaturesMetricsTest, EachCentredCardHasItsColourAndTheColourFlowsBetween) {
    struct Case {
        double offset;
        uint32_t color;
    };
    const Case cases[] = {{0, 0xe6453c},          {kPitch, 0x208ace},     {2 * kPitch, 0x00b483},
                          {3 * kPitch, 0x765fc1}, {4 * kPitch, 0xe6453c}, {5 * kPitch, 0x208ace},
                          {-40, 0xe6453c}};
    for (const auto& c : cases)
        EXPECT_TRUE(ColorIs(Metrics::backgroundAtDeckOffset(c.offset, kWidth), c.color)) << c.offset;

    // Halfway from purple (card 3) to red (card 4): the even mix.
    const auto half = Metrics::backgroundAtDeckOffset(3 * kPitch + kPitch / 2, kWidth);
    EXPECT_NEAR(half.red, (0x76 + 0xe6) / 2.0 / 255, 1.0 / 255);
    EXPECT_NEAR(half.green, (0x5f + 0x45) / 2.0 / 255, 1.0 / 255);
    EXPECT_NEAR(half.blue, (0xc1 + 0x3c) / 2.0 / 255, 1.0 / 255);
    // A quarter of the way from red to blue.
    const auto quarter = Metrics::backgroundAtDeckOffset(86.25, kWidth);
    EXPECT_NEAR(quarter.red, (0xe6 + (0x20 - 0xe6) * 86.0 / 345) / 255, 1e-9);
}

TEST_F(TodayFeaturesMetricsTest, TheRulerAndTheDeckShowTheSameDay) {
    EXPECT_EQ(Metrics::rulerOffsetForCard(0), 0);
    EXPECT_EQ(Metrics::rulerOffsetForCard(3), 0);
    EXPECT_EQ(Metrics::rulerOffsetForCard(8), 188);
    EXPECT_EQ(Metrics::rulerOffsetForCard(29), 7 * 94);
    // Paging the deck to card 9 moves the ruler to day 2 ...
    EXPECT_EQ(Metrics::rulerOffsetForDeckOffset(9 * kPitch, kWidth), 188);
    EXPECT_EQ(Metrics::rulerOffsetForDeckOffset(7 * kPitch, kWidth), 94);
    EXPECT_EQ(Metrics::rulerOffsetForDeckOffset(-20, kWidth), 0);
    // ... and dragging the ruler to day 2 centres card 8.
    EXPECT_EQ(Metrics::firstCardForRulerOffset(188), 8);
    EXPECT_EQ(Metrics::firstCardForRulerOffset(0), 0);
}

TEST_F(TodayFeaturesMetricsTest, ReleasesComeToRestOnADayAndOnACard) {
    // The ruler: more than 45 points past a day goes on to the next one.
    EXPECT_EQ(Metrics::rulerRestingOffset(94 + 45), 94);
    EXPECT_EQ(Metrics::rulerRestingOffset(94 + 46), 188);
    EXPECT_EQ(Metrics::rulerSettledOffset(94 + 45.9), 94);
    EXPECT_EQ(Metrics::rulerSettledOffset(94 + 46), 188);
    // The deck: the nearer multiple of the pitch.
    EXPECT_EQ(Metrics::deckRestingOffset(325, kWidth), kPitch);
    EXPECT_EQ(Metrics::deckRestingOffset(172, kWidth), 0);
    EXPECT_EQ(Metrics::deckRestingOffset(kPitch + 173, kWidth), 2 * kPitch);
}

TEST_F(TodayFeaturesMetricsTest, ADaysLabelSitsUnderTheMarkerAtThatDaysOffset) {
    for (double width : {320.0, 375.0, 414.0}) {
        const double height = width == 414 ? 736 : 667;
        for (int64_t day = 0; day < 8; ++day) {
            const double labelMiddle = Metrics::rulerLabelX(day + 1, width, height) + 30;
            EXPECT_DOUBLE_EQ(labelMiddle - day * Metrics::kRulerStep, width / 2) << width << " day " << day;
        }
    }
    EXPECT_EQ(Metrics::rulerContentWidth(9, kWidth), 9 * 94 - 188 + kWidth);
    EXPECT_EQ(Metrics::cardHeight(375, 667), 487);
    EXPECT_EQ(Metrics::cardHeight(320, 480), 360);
    EXPECT_EQ(Metrics::cardHeight(414, 736), 536);
    // Unlisted screens keep the card within the deck.
    EXPECT_LE(Metrics::cardHeight(390, 700), 700 - 104);
}

}  // namespace
