/*
 * Checks the device tests, the scaling from the design size to the screen, and the texts for
 * counts, durations and publish dates. The fixture sets idiom and screen size first, because the
 * scaling functions take no screen argument and read that shared state. `change` keeps its first
 * answer, so it has a parameterized fixture of its own instead of a loop. The text tests are
 * tables of boundary values, and the date test also moves the clock for each row.
 */
#include <gtest/gtest.h>

#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DeviceFacts.h"
#include "QuavelTest.h"
#include "TestDates.h"
#include "UIScreen.h"

namespace {

class CommonDefineTest : public QuavelTest {
protected:
    // Device facts and main screen each hold bounds of their own. Both are set together so that a
    // function gets the same answer from either.
    static void useDevice(DeviceFacts::Idiom idiom, double width, double height) {
        DeviceFacts::shared()->setIdiom(idiom);
        DeviceFacts::shared()->setScreenBounds(CGRectMake(0, 0, width, height));
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, height));
    }
};

TEST_F(CommonDefineTest, DeviceTestsAndDesignScaling) {
    struct Case {
        DeviceFacts::Idiom idiom;
        double width, height;
        bool pad, phone, largePhone;
    };
    // The large phone is recognized in both orientations, but only with the phone idiom: a pad of
    // 414x736 is none. An unspecified idiom is neither pad nor phone.
    for (auto [idiom, width, height, pad, phone, largePhone] : {
             Case{DeviceFacts::IdiomPhone, 320, 480, false, true, false},
             Case{DeviceFacts::IdiomPhone, 375, 667, false, true, false},
             Case{DeviceFacts::IdiomPhone, 414, 736, false, true, true},
             Case{DeviceFacts::IdiomPhone, 736, 414, false, true, true},
             Case{DeviceFacts::IdiomPad, 768, 1024, true, false, false},
             Case{DeviceFacts::IdiomPad, 414, 736, true, false, false},
             Case{DeviceFacts::IdiomUnspecified, 414, 736, false, false, false},
         }) {
        SCOPED_TRACE(testing::Message() << idiom << " " << width << "x" << height);
        useDevice(idiom, width, height);
        EXPECT_EQ(ZUVCommonDefine::isPad(), pad);
        EXPECT_EQ(ZUVCommonDefine::isIPhone(), phone);
        EXPECT_EQ(ZUVCommonDefine::isIPhone6p(), largePhone);
        // Widths and image heights follow the screen width, heights its height.
        EXPECT_DOUBLE_EQ(ZUVCommonDefine::changeWidth(75), width * 75 / 375);
        // Images scale their height by the width ratio, which keeps their proportions on screens
        // of another shape than the 375x667 design.
        EXPECT_DOUBLE_EQ(ZUVCommonDefine::changeImageHeight(75), width * 75 / 375);
        EXPECT_DOUBLE_EQ(ZUVCommonDefine::changeHeight(100), height * 100 / 667);
    }
    // On this screen the two ratios differ: 150 * 320 / 375 = 128 for an image height, while plain
    // heights shrink by 480 / 667.
    useDevice(DeviceFacts::IdiomPhone, 320, 480);
    EXPECT_DOUBLE_EQ(ZUVCommonDefine::changeWidth(375), 320);
    EXPECT_DOUBLE_EQ(ZUVCommonDefine::changeHeight(667), 480);
    EXPECT_DOUBLE_EQ(ZUVCommonDefine::changeImageHeight(150), 128);
}

// `change` judges the screen on its first call of a run; every test is a
// new run.
struct ScreenChange {
    double width, height, changeOfTen;
};

class CommonDefineChangeTest : public CommonDefineTest, public testing::WithParamInterface<ScreenChange> {};

TEST_P(CommonDefineChangeTest, EnlargesOnlyOnTheLargePhoneAndKeepsItsFirstAnswer) {
    auto [width, height, changeOfTen] = GetParam();
    useDevice(DeviceFacts::IdiomPhone, width, height);
    EXPECT_DOUBLE_EQ(ZUVCommonDefine::change(10), changeOfTen);
    // Switches to the opposite kind of screen: a 736 high one becomes 375x667, any other becomes
    // 414x736. A fresh judgement would now give the other result, so the unchanged value shows
    // that the first one is kept.
    useDevice(DeviceFacts::IdiomPhone, height == 736 ? 375 : 414, height == 736 ? 667 : 736);
    EXPECT_DOUBLE_EQ(ZUVCommonDefine::change(10), changeOfTen);
}

// Each row becomes a test of its own. In a loop within one test, the answer kept from the first
// row would decide all the others.
INSTANTIATE_TEST_SUITE_P(Screens, CommonDefineChangeTest,
                         testing::Values(ScreenChange{320, 480, 10}, ScreenChange{375, 667, 10},
                                         ScreenChange{414, 736, 15}));

TEST_F(CommonDefineTest, CountTexts) {
    struct Case {
        int64_t count;
        const char* text;
    };
    // Counts up to and including 10000 are written out; above that they are divided by 10000 and
    // rounded to two decimals. 123456 gives 12.3456 and so 12.35, and 99999999 rounds up to
    // 10000.00 without moving to a larger unit.
    for (auto [count, text] : {
             Case{0, "0"},
             Case{37, "37"},
             Case{-5, "-5"},
             Case{10000, "10000"},
             Case{10001, "1.00万"},
             Case{20000, "2.00万"},
             Case{123456, "12.35万"},
             Case{99999999, "10000.00万"},
         }) {
        EXPECT_EQ(ZUVCommonDefine::stringForCount(count), text);
        EXPECT_EQ(ZUVCommonDefine::stringForPlayCountSimple(count), text);
        EXPECT_EQ(ZUVCommonDefine::stringForDiscussCount(count), text);
        EXPECT_EQ(ZUVCommonDefine::stringForFavorCount(count), text);
        EXPECT_EQ(ZUVCommonDefine::stringForPlayCount(count), std::string(text) + "次播放");
    }
}

TEST_F(CommonDefineTest, DurationTexts) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // The hours field appears from 3599 seconds on and may outgrow two digits: 360000 / 3600 =
    // 100.
    for (auto [seconds, text] : {
             Case{0, "00:00"},
             Case{61, "01:01"},
             Case{3598, "59:58"},
             Case{3599, "00:59:59"},
             Case{3600, "01:00:00"},
             Case{3661, "01:01:01"},
             Case{360000, "100:00:00"},
         }) {
        EXPECT_EQ(ZUVCommonDefine::stringForTimeShow(seconds), text) << seconds;
    }
}

TEST_F(CommonDefineTest, PublishDatesShowTheYearOutsideTheCurrentOne) {
    EXPECT_EQ(ZUVCommonDefine::stringForPublishShow(std::nullopt), "");
    struct Case {
        NSDate now, published;
        const char* text;
    };
    // Around the turn of the year the week-based year differs from the
    // calendar year; the text must show the calendar year.
    for (auto [now, published, text] : {
             Case{dateAt(2016, 6, 15, 12), dateAt(2016, 6, 15, 9, 5), "06-15 09:05"},
             Case{dateAt(2016, 6, 15, 12), dateAt(2016, 1, 1, 0, 0), "01-01 00:00"},
             Case{dateAt(2016, 6, 15, 12), dateAt(2015, 12, 31, 20, 0), "15-12-31 20:00"},
             Case{dateAt(2016, 12, 31, 12), dateAt(2016, 12, 31, 23, 59), "12-31 23:59"},
             Case{dateAt(2016, 12, 31, 12), dateAt(2017, 1, 1, 0, 30), "17-01-01 00:30"},
             Case{dateAt(2017, 1, 2, 8), dateAt(2016, 12, 31, 23, 59), "16-12-31 23:59"},
             Case{dateAt(2015, 12, 29, 8), dateAt(2015, 12, 28, 10, 0), "12-28 10:00"},
             Case{dateAt(2016, 1, 1, 0), dateAt(2015, 12, 31, 23, 59, 59), "15-12-31 23:59"},
         }) {
        // The year is left out by comparing with the current date, so the clock has to be set
        // before the text is made.
        setWallDate(now.timeIntervalSince1970());
        EXPECT_EQ(ZUVCommonDefine::stringForPublishShow(published), text) << text;
    }
}

}  // namespace
