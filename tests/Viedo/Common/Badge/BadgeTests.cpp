/*
 * Checks the count badge that UIView_Badge attaches to a view and the small dot that
 * UIButton_BadageExtension makes from it. The flow is the same throughout: badgeView finds or
 * creates the single badge of a host, setters change its style and position, and setBadgeDesc
 * sizes and places it for a text. Some setters only store a value that a later call uses, so the
 * order of calls matters and several tests pin it down.
 */
#include <memory>
#include <string>

#include "Common/Badge/MBadgeView.h"
#include "Common/Badge/UIButton+BadageExtension.h"
#include "Common/Badge/UIView+Badge.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

// The host is 60 by 40, which the expected corner centres rely on. It is in no window unless a
// test adds it to one.
class BadgeTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        host = UIView::create(CGRectMake(100, 100, 60, 40));
    }
    UIViewPtr host;
};

TEST_F(BadgeTest, ABadgeFitsItsTextWithAMarginAndNeverFallsBelowItsDiameter) {
    // 12-point text is 14.4 high and 6 wide per digit under the test text
    // engine; the margin is 2 x outline + 5 = 7.
    struct Case {
        const char* text;
        // The expected values are written as floats and stored as doubles, so they carry float
        // rounding. EXPECT_DOUBLE_EQ is strict enough to tell 21.4f from 21.4.
        double width;
        double height;
    };
    // Height is 14.4 + 7 = 21.4. One digit needs 6 + 7 = 13 and two need 19, so both are widened
    // to 21.4; three need 18 + 7 = 25 and the badge grows sideways.
    const Case cases[] = {{"1", 21.4f, 21.4f}, {"99", 21.4f, 21.4f}, {"999", 25, 21.4f}};
    for (const auto& c : cases) {
        // The host is the same each time, so this returns the same badge, and every text after the
        // first tests a resize.
        auto badge = UIView_Badge::badgeView(host);
        badge->setBadgeDesc(c.text);
        EXPECT_DOUBLE_EQ(badge->bounds().size.width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(badge->bounds().size.height, c.height) << c.text;
    }
    // A larger diameter counts from the next text.
    auto badge = UIView_Badge::badgeView(host);
    // Setting the diameter does not resize the badge. The next text does: five digits need 30 + 7
    // = 37 across, and the height rises to 30.
    badge->setMinDiameter(30);
    EXPECT_DOUBLE_EQ(badge->bounds().size.height, 21.4f);
    badge->setBadgeDesc("12345");
    EXPECT_DOUBLE_EQ(badge->bounds().size.height, 30);
    EXPECT_DOUBLE_EQ(badge->bounds().size.width, 37);
}

// An empty text must collapse the badge both before it has ever had a size and after it has shown
// a number.
TEST_F(BadgeTest, ANewBadgeHasNoSizeUntilItHasTextAndAnEmptyTextHidesIt) {
    auto badge = UIView_Badge::badgeView(host);
    EXPECT_EQ(badge->frame(), CGRectZero);
    EXPECT_EQ(badge->tag(), MBadgeView::kTag);
    badge->setBadgeDesc("");
    EXPECT_EQ(badge->frame(), CGRectZero);
    badge->setBadgeDesc("5");
    EXPECT_GT(badge->frame().size.width, 0);
    badge->setBadgeDesc("");
    EXPECT_EQ(badge->frame(), CGRectZero);
}

TEST_F(BadgeTest, TheViewKeepsOneBadgeInFrontOfItsOtherSubviews) {
    auto badge = UIView_Badge::badgeView(host);
    // Added after the badge, this view would cover it if asking for the badge again did not bring
    // it forward.
    host->addSubview(UIView::create(CGRectMake(0, 0, 10, 10)));
    EXPECT_EQ(UIView_Badge::badgeView(host), badge);
    EXPECT_EQ(host->subviews().back(), badge);
    EXPECT_EQ(host->subviews().size(), 2u);
}

TEST_F(BadgeTest, PlacementFollowsThePosition) {
    auto badge = UIView_Badge::badgeView(host);
    badge->setPosition(MBadgePositionCustom);
    badge->setCenterBadge(CGPointMake(30, 5));
    badge->setBadgeDesc("3");
    EXPECT_EQ(badge->center(), CGPointMake(30, 5));

    // A new centre waits for the next placement.
    badge->setCenterBadge(CGPointMake(10, 10));
    EXPECT_EQ(badge->center(), CGPointMake(30, 5));
    // Changing the diameter places the badge again, which is when the stored centre takes effect.
    badge->setMinDiameter(22);
    EXPECT_EQ(badge->center(), CGPointMake(10, 10));

    // The same text again neither resizes nor moves the badge.
    badge->setCenter(CGPointMake(1, 1));
    badge->setBadgeDesc("3");
    EXPECT_EQ(badge->center(), CGPointMake(1, 1));

    struct Corner {
        uint64_t position;
        CGPoint center;
    };
    for (const auto& corner : {Corner{MBadgePositionTopLeft, {0, 0}}, Corner{MBadgePositionTopRight, {60, 0}},
                               Corner{MBadgePositionBottomLeft, {0, 40}},
                               Corner{MBadgePositionBottomRight, {60, 40}}}) {
        // Setting a position moves the badge at once, with its centre exactly on the host's
        // corner.
        badge->setPosition(corner.position);
        EXPECT_EQ(badge->center(), corner.center) << corner.position;
    }
    // A corner stays put through size changes; an unknown position leaves it.
    badge->setBadgeDesc("12345");
    EXPECT_EQ(badge->center(), CGPointMake(60, 40));
    badge->setPosition(9);
    EXPECT_EQ(badge->center(), CGPointMake(60, 40));
}

TEST_F(BadgeTest, AutomaticPlacementPicksTheCornerTowardsTheScreen) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    window->addSubview(host);
    // No position is set, so this is the default placement. The probe is at 60 + 10.7 = 70.7 for
    // this host, well inside 375; for the 380-point host below it is at 390.7, so the badge goes
    // left.
    auto badge = UIView_Badge::badgeView(host);
    badge->setBadgeDesc("1");
    // A host in the middle of the screen: bottom-right.
    EXPECT_EQ(badge->center(), CGPointMake(60, 40));

    // The probe point, half a badge right of the host's right edge in the
    // host's own coordinates, lies past the screen for a host wider than it.
    auto wide = UIView::create(CGRectMake(0, 100, 380, 40));
    window->addSubview(wide);
    auto leftBadge = UIView_Badge::badgeView(wide);
    leftBadge->setBadgeDesc("1");
    EXPECT_EQ(leftBadge->center(), CGPointMake(0, 40));
}

TEST_F(BadgeTest, TheBadgeDrawsARingAroundItsFill) {
    auto canvas = UIView::create(CGRectMake(0, 0, 60, 60));
    canvas->setBackgroundColor(UIColor::blueColor());
    auto badge = UIView_Badge::badgeView(canvas);
    badge->setPosition(MBadgePositionCustom);
    badge->setCenterBadge(CGPointMake(30, 30));
    badge->setMinDiameter(40);
    badge->setOutlineWidth(4);
    badge->setTextColor(UIColor::redColor());
    // A space is not empty, so the badge gets a size, yet it draws no glyph over the sampled
    // pixels. The text needs less than 40, so the circle has a radius of 20 around (30, 30).
    badge->setBadgeDesc(" ");
    auto image = render(canvas);
    EXPECT_TRUE(PixelNear(pixelAt(image, 30, 30), kRed));   // the fill
    EXPECT_TRUE(PixelNear(pixelAt(image, 30, 12.5), kWhite));  // the ring
    EXPECT_TRUE(PixelNear(pixelAt(image, 30, 9), kBlue));   // outside the circle
    // About 26.9 from the centre, so outside the circle but inside the badge's square bounds: the
    // corners must stay transparent.
    EXPECT_TRUE(PixelNear(pixelAt(image, 11, 11), kBlue));
}

// The dot is an ordinary badge with its own settings, so badgeView returns it and an empty text
// hides it as usual. At 7.72 it is far below the 21.4 of a default badge.
TEST_F(BadgeTest, AButtonDotIsASmallWhiteDotAtItsFixedPlace) {
    auto button = UIButton::create(CGRectMake(0, 0, 80, 30));
    UIButton_BadageExtension::setDotDesc(button, "1");
    auto badge = UIView_Badge::badgeView(button);
    EXPECT_EQ(badge->position(), uint64_t{MBadgePositionCustom});
    EXPECT_EQ(badge->center(), CGPointMake(48, 10));
    EXPECT_EQ(UIColor_Extend::hex(*badge->badgeColor()), 0xFFFFFFu);
    EXPECT_NEAR(badge->bounds().size.height, 7.72, 0.01);
    UIButton_BadageExtension::setDotDesc(button, "");
    EXPECT_EQ(badge->frame().size, CGSizeMake(0, 0));
}

}  // namespace
