/*
 * Checks a label whose text ranges act as links, by handing it touches built by hand. The label
 * sits in a cell inside a window: a tap on a link goes to the delegate, which records it, and a
 * touch elsewhere travels up to the cell, which counts it. The remaining tests check that the
 * touchable area follows the text as it is laid out, and that the size computed for a text matches
 * its wrapped lines. Expected positions are worked out from fixed character widths and a line
 * height of 12.
 */
#include <memory>
#include <string>
#include <vector>

#include "LinkLabel.h"
#include "NSMutableAttributedString.h"
#include "UIEvent.h"
#include "UIKitTest.h"
#include "UITouch.h"
#include "UIWindow.h"

namespace {

// Both lists grow together, so entries with the same index belong to the same call.
class LinkRecorder : public LinkLabelDelegate {
public:
    void didSelectLink(const std::shared_ptr<LinkLabel>& label, const TextLink& link) override {
        labels.push_back(label);
        selected.push_back(link);
    }
    std::vector<std::shared_ptr<LinkLabel>> labels;
    std::vector<TextLink> selected;
};

// The cell under the label: records the touches the label passes up.
class TouchRecorder : public UIView {
public:
    static std::shared_ptr<TouchRecorder> create(CGRect frame) {
        return createObject<TouchRecorder>([&](TouchRecorder& view) { return view.initWithFrame(frame); });
    }
    // Neither override calls the base class, so a touch that reaches the cell is counted and goes
    // no further up.
    void touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { ++began; }
    void touchesEnded(const UITouchSet&, const std::shared_ptr<UIEvent>&) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class LinkLabelTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        // The cell lies at (0, 100) and the label at (10, 10) inside it, so a label point becomes
        // a window point by adding (10, 110).
        cell = TouchRecorder::create(CGRectMake(0, 100, 375, 60));
        window->addSubview(cell);
        // 10-point text: narrow characters advance 5, CJK ones 10.
        label = LinkLabel::create(CGRectMake(10, 10, 100, 40));
        label->setFont(UIFont::systemFontOfSize(10));
        cell->addSubview(label);
        recorder = std::make_shared<LinkRecorder>();
        label->delegate = recorder;
    }

    // A finger at `point` of the window, on `label`.
    std::shared_ptr<UITouch> touchAt(CGPoint point) {
        auto touch = UITouch::create();
        touch->setWindow(window);
        touch->setView(label);
        touch->windowLocation = point;
        return touch;
    }
    // Calls the label directly, without a hit test, and reports no movement in between. The same
    // touch object is used for both calls with its location changed, so a tap that ends elsewhere
    // looks like a finger that slid.
    void tap(CGPoint began, CGPoint ended) {
        auto touch = touchAt(began);
        auto event = UIEvent::create();
        label->touchesBegan({touch}, event);
        touch->windowLocation = ended;
        label->touchesEnded({touch}, event);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TouchRecorder> cell;
    std::shared_ptr<LinkLabel> label;
    std::shared_ptr<LinkRecorder> recorder;
};

TEST_F(LinkLabelTest, ATapOnALinksCharactersReportsThatLink) {
    label->setText("ab 小明: hi");  // 小明 spans x 15..35; the line lies at y 14..26 of the label
    label->setLinkAttributes({{NSForegroundColorAttributeName, UIColor::colorWithRGBValue(0x6393C8)}});
    // Covers the characters at 3 and 4. The checks below look at index 4, inside the link, and at
    // index 1, outside it, to show that the link's colour stays within its range.
    TextLink link = label->addLinkToURL("", NSMakeRange(3, 2));
    EXPECT_TRUE(TextAttributes::foregroundColor(label->attributedText()->attributesAtIndex(4))
                    ->isEqual(*UIColor::colorWithRGBValue(0x6393C8)));
    EXPECT_TRUE(TextAttributes::foregroundColor(label->attributedText()->attributesAtIndex(1))
                    ->isEqual(*UIColor::blackColor()));

    // Window point of the label's (20, 20): (10 + 20, 100 + 10 + 20).
    EXPECT_EQ(window->hitTest(CGPointMake(30, 130), nullptr), label) << "the label takes touches";
    auto touch = touchAt(CGPointMake(30, 130));
    auto event = UIEvent::create();
    label->touchesBegan({touch}, event);
    ASSERT_TRUE(label->activeLink());
    EXPECT_TRUE(TextAttributes::foregroundColor(label->attributedText()->attributesAtIndex(3))
                    ->isEqual(*UIColor::redColor()))
        << "the active looks while pressed";
    // In the label this is (32, 21), on the second character of the link, while the press began at
    // x 20 on the first. Ending anywhere on the same link counts as a tap.
    touch->windowLocation = CGPointMake(42, 131);
    label->touchesEnded({touch}, event);
    ASSERT_EQ(recorder->selected.size(), 1u);
    EXPECT_EQ(recorder->selected[0].range, link.range);
    EXPECT_EQ(recorder->labels[0], label);
    EXPECT_FALSE(label->activeLink());
    EXPECT_EQ(cell->began, 0) << "a link tap stays with the label";
}

TEST_F(LinkLabelTest, TouchesOffTheLinksGoUpTheChain) {
    label->setText("ab 小明: hi");
    label->addLinkToURL("https://example.org/u/7", NSMakeRange(3, 2));
    struct Case {
        CGPoint point;  // in the label
        const char* where;
    };
    // The link spans x 15 to 35 and y 14 to 26. The first point lies left of it, the second above
    // the line, and the third beyond the whole text, which ends at x 55.
    for (const Case& c : {Case{{5, 20}, "before the link"}, Case{{20, 5}, "above the line"},
                          Case{{90, 20}, "past the text"}}) {
        SCOPED_TRACE(c.where);
        EXPECT_FALSE(label->linkAtPoint(c.point));
        int began = cell->began;
        tap(CGPointMake(10 + c.point.x, 110 + c.point.y), CGPointMake(10 + c.point.x, 110 + c.point.y));
        // Compared with the count taken before the tap, because the cell keeps counting from one
        // case to the next.
        EXPECT_EQ(cell->began, began + 1);
    }
    EXPECT_TRUE(recorder->selected.empty());

    // Window x 15 is x 5 in the label, outside the link where the press began.
    tap(CGPointMake(30, 130), CGPointMake(15, 130));  // let go before the link
    EXPECT_TRUE(recorder->selected.empty()) << "sliding off the link selects nothing";
    EXPECT_FALSE(label->activeLink());

    tap(CGPointMake(30, 130), CGPointMake(30, 130));
    ASSERT_EQ(recorder->selected.size(), 1u);
    EXPECT_EQ(recorder->selected[0].url, "https://example.org/u/7");
}

TEST_F(LinkLabelTest, LinksFollowWrappingAlignmentAndNewText) {
    // "aaaa bbbb" wraps after the space at width 30; centred, "bbbb" (20 wide)
    // starts at x 5 of the second line.
    label->setFrame(CGRectMake(10, 10, 30, 24));
    // Zero lifts the limit on lines; with a limit of one the text could not wrap.
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignmentCenter);
    auto text = NSMutableAttributedString::create("aaaa bbbb");
    label->setAttributedText(text);
    label->addLinkToURL("b", NSMakeRange(5, 4));
    // The text has 9 characters, so a range starting at 7 keeps only 2 of the 50 asked for.
    label->addLinkToURL("clamped", NSMakeRange(7, 50));
    EXPECT_EQ(label->links()[1].range, NSMakeRange(7, 2)) << "ranges are clamped to the text";
    EXPECT_FALSE(label->linkAtPoint(CGPointMake(4, 18))) << "left of the centred line";
    // The second line covers y 12 to 24, and x 7 falls on its first "b", at index 5. Only the
    // first link covers that index, as the clamped one starts at 7.
    auto hit = label->linkAtPoint(CGPointMake(7, 18));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->url, "b");
    EXPECT_FALSE(label->linkAtPoint(CGPointMake(7, 6))) << "the first line holds no link";

    // The characters are the same as before, so it is the assignment itself that drops the links,
    // not a difference in the text.
    label->setText("aaaa bbbb");
    EXPECT_TRUE(label->links().empty()) << "new text drops the links";
    EXPECT_FALSE(label->linkAtPoint(CGPointMake(7, 18)));
}

TEST_F(LinkLabelTest, FittingSizeOfAttributedText) {
    auto text = NSAttributedString::create("aa bb cc", {{NSFontAttributeName, UIFont::systemFontOfSize(10)}});
    // Eight characters of width 5 make 40 on a single line; a zero width or height sets no limit.
    EXPECT_EQ(LinkLabel::sizeThatFitsAttributedString(*text, CGSizeMake(0, 0), 0), CGSizeMake(40, 12));
    // At width 15 each word takes its own line, giving three lines of 12. The space at a break is
    // not counted, so the width is 10 and not 15.
    EXPECT_EQ(LinkLabel::sizeThatFitsAttributedString(*text, CGSizeMake(15, 0), 0), CGSizeMake(10, 36));
    EXPECT_EQ(LinkLabel::sizeThatFitsAttributedString(*text, CGSizeMake(15, 0), 2), CGSizeMake(10, 24));
    // A height of 20 holds one full line of 12, and the second would end at 24.
    EXPECT_EQ(LinkLabel::sizeThatFitsAttributedString(*text, CGSizeMake(15, 20), 0), CGSizeMake(10, 12))
        << "only the lines that fit the height";
}

}  // namespace
