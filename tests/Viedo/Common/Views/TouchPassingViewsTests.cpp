// Tables that take touches on their whole header, and scroll views whose
// pans run together with the pans of the lists inside them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ActionRecorder.h"
#include "Common/Views/QnTouchSimultaneousTableView.h"
#include "Common/Views/QnTouchTableView.h"
#include "Common/Views/ZUVHeaderTouchRecognizeSimultaneousTableView.h"
#include "Common/Views/ZUVHeaderTouchTableView.h"
#include "Common/Views/ZUVScrollView.h"
#include "Common/Views/ZUVTouchScrollView.h"
#include "Finger.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UITableViewDataSource.h"
#include "UIWindow.h"

namespace {

// A list with no rows yet: the outer tables show their headers only.
class TouchPassingEmptyList : public UITableViewDataSource {
public:
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override { return 0; }
    // With zero rows no cell is asked for, so there is none to build.
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) override {
        return nullptr;
    }
};

class TouchPassingViewsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        taps = ActionRecorder::create();
    }

    // One recorder serves every button, and the action's name tells the header's taps from the
    // page's.
    std::shared_ptr<UIButton> recordingButton(CGRect frame, const std::string& action) {
        auto button = UIButton::create(frame);
        button->addTarget(taps, action, UIControlEventTouchUpInside);
        return button;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ActionRecorder> taps;
    // UIKit tables do not own their data source, so the fixture keeps the list alive for as long
    // as the tables use it.
    std::shared_ptr<TouchPassingEmptyList> emptyList = std::make_shared<TouchPassingEmptyList>();
    Finger finger;
};

// One kind of table, a way to make it, and whether it accepts touches on the part of its header
// that lies outside its own frame. The plain UITableView is the contrast that does not.
struct TouchPassingTableKind {
    const char* name;
    std::function<std::shared_ptr<UITableView>(CGRect)> make;
    bool headerTakesTouches;
};

TEST_F(TouchPassingViewsTest, TheHeaderAboveTheTableStillTakesTouches) {
    const TouchPassingTableKind kinds[] = {
        {"ZUVHeaderTouchTableView", [](CGRect f) { return ZUVHeaderTouchTableView::create(f); }, true},
        {"QnTouchTableView", [](CGRect f) { return QnTouchTableView::create(f); }, true},
        {"ZUVHeaderTouchRecognizeSimultaneousTableView",
         [](CGRect f) { return ZUVHeaderTouchRecognizeSimultaneousTableView::create(f); }, true},
        {"QnTouchSimultaneousTableView", [](CGRect f) { return QnTouchSimultaneousTableView::create(f); }, true},
        {"UITableView", [](CGRect f) { return UITableView::create(f); }, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The recorder outlives each round, so its calls are dropped here to let every kind count
        // from zero.
        taps->calls.clear();
        // A page whose outer table sits below a bar; its header has been
        // scrolled up by 150 points, so its top part shows above the table.
        auto page = UIView::create(window->bounds());
        // Added before the table, this button lies beneath it and catches whatever touch the table
        // lets through.
        page->addSubview(recordingButton(page->bounds(), "pageTapped:"));
        auto table = kind.make(CGRectMake(0, 200, 375, 400));
        table->setDataSource(emptyList);
        // Without clipping, the part of the header above the table's frame stays visible.
        table->setClipsToBounds(false);
        auto header = UIView::create(CGRectMake(0, 0, 375, 300));
        header->addSubview(recordingButton(CGRectMake(0, 0, 375, 100), "headerTapped:"));
        table->setTableHeaderView(header);
        page->addSubview(table);
        window->addSubview(page);
        // The table starts at 200, so an offset of 150 puts the header's top at 50 on the page.
        // Its button then covers 50 to 150: a tap at 100 meets it, and a tap at 20 misses the
        // header altogether.
        table->setContentOffset(CGPointMake(0, 150));

        finger.tap(CGPointMake(100, 100));  // the header's button, 100 points above the table
        EXPECT_EQ(taps->count("headerTapped:"), kind.headerTakesTouches ? 1u : 0u);
        EXPECT_EQ(taps->count("pageTapped:"), kind.headerTakesTouches ? 0u : 1u);
        finger.tap(CGPointMake(100, 20));  // above the header too: the page's
        // The counts add up over both taps. A table that took the first tap leaves the page with
        // 1, and one that let it through leaves it with 2.
        EXPECT_EQ(taps->count("pageTapped:"), kind.headerTakesTouches ? 1u : 2u);

        // Without a header the table answers as any table does.
        table->setTableHeaderView(nullptr);
        // The point is in the table's own coordinates, which move with the content offset. At an
        // offset of 150 the visible part runs from 150 to 550, so 50 is outside and 200 inside.
        EXPECT_FALSE(table->pointInside(CGPointMake(100, 50), nullptr));
        EXPECT_TRUE(table->pointInside(CGPointMake(100, 200), nullptr));
        // The page leaves the window so that the next kind is tested without the old one
        // underneath.
        page->removeFromSuperview();
    }
}

// One kind of outer view and whether its pan runs along with that of the list inside it. Taking
// touches on the header does not imply this: ZUVHeaderTouchTableView does the first but not the
// second.
struct TouchPassingScrollKind {
    const char* name;
    std::function<std::shared_ptr<UIScrollView>(CGRect)> make;
    bool outerMovesToo;
};

TEST_F(TouchPassingViewsTest, SimultaneousOuterViewsScrollWithTheListInside) {
    const TouchPassingScrollKind kinds[] = {
        {"UIScrollView", [](CGRect f) { return UIScrollView::create(f); }, false},
        {"ZUVScrollView", [](CGRect f) { return ZUVScrollView::create(f); }, false},
        {"ZUVTouchScrollView", [](CGRect f) { return ZUVTouchScrollView::create(f); }, true},
        {"ZUVHeaderTouchTableView", [](CGRect f) { return ZUVHeaderTouchTableView::create(f); }, false},
        {"ZUVHeaderTouchRecognizeSimultaneousTableView",
         [](CGRect f) { return ZUVHeaderTouchRecognizeSimultaneousTableView::create(f); }, true},
        {"QnTouchSimultaneousTableView", [](CGRect f) { return QnTouchSimultaneousTableView::create(f); }, true},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto outer = kind.make(window->bounds());
        // The outer view's content: 1,000 points, an inner list on top.
        auto content = UIView::create(CGRectMake(0, 0, 375, 1000));
        auto inner = UIScrollView::create(CGRectMake(0, 0, 375, 300));
        // A frame of 300 with 1,000 points of content leaves the inner list 700 points to scroll,
        // well beyond the drag.
        inner->setContentSize(CGSizeMake(375, 1000));
        content->addSubview(inner);
        // A table works out its content size from its header and rows, so the content goes in as
        // the header. A plain scroll view needs the size set by hand.
        if (auto table = std::dynamic_pointer_cast<UITableView>(outer)) {
            table->setDataSource(emptyList);
            table->setTableHeaderView(content);
        } else {
            outer->addSubview(content);
            outer->setContentSize(content->frame().size);
        }
        window->addSubview(outer);
        // Layout runs before the drag so that the outer view has its content in place when the
        // finger comes down.
        outer->layoutIfNeeded();

        // The finger starts at 250, inside the inner list's 0 to 300, and moves 150 points up.
        // Both pans could claim this touch.
        finger.drag(CGPointMake(187, 250), CGPointMake(187, 100), 0.5, 10, 0.2);
        // Time for any movement after the finger lifts to run out before the offsets are read.
        advance(3);
        // The limit of 50 is well below the 150 points dragged, so the check does not depend on
        // exactly how much of the drag a pan uses up before it starts.
        EXPECT_GT(inner->contentOffset().y, 50);
        if (kind.outerMovesToo) EXPECT_GT(outer->contentOffset().y, 50);
        else EXPECT_EQ(outer->contentOffset().y, 0);
        outer->removeFromSuperview();
    }
}

}  // namespace
