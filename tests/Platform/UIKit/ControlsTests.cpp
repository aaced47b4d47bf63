/*
 * Drives switches, sliders, progress views, page controls and pickers with a simulated finger and
 * advancing time, then checks their state, their pixels and what they report. ControlsTest
 * supplies a visible window, and place() connects a control to the shared recorder, so a test can
 * tell changes made by touch from those made by code. PickerTest adds a picker with two wheels,
 * fed by a ControlsPickerRows that is both data source and delegate and logs selections. Animated
 * changes reach the model at once, while the presentation layer shows them only as advance() moves
 * time on.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ActionRecorder.h"
#include "Finger.h"
#include "UIGraphics.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIPageControl.h"
#include "UIPickerView.h"
#include "UIProgressView.h"
#include "UISlider.h"
#include "UISwitch.h"
#include "UIWindow.h"
#include "ViewTreeDescription.h"

namespace {

// Wheels of given row titles; writes down what the picker tells it and how
// many row views it had to make.
class ControlsPickerRows : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    // Indexed by component, then by row. A test that changes it must reload the picker, which
    // otherwise goes on with the rows it knows.
    std::vector<std::vector<std::string>> titles;
    std::optional<double> rowHeight;
    std::optional<double> width;
    bool ownViews = false;
    // Counts labels created, not views asked for, so a reused label leaves it unchanged.
    int viewsMade = 0;
    std::vector<std::string> selections;
    // Runs after the selection is logged, and may change the titles and reload other wheels of the
    // picker passed in.
    std::function<void(const std::shared_ptr<UIPickerView>&, int64_t row, int64_t component)> onSelect;

    int64_t numberOfComponentsInPickerView(const std::shared_ptr<UIPickerView>&) override {
        return static_cast<int64_t>(titles.size());
    }
    int64_t numberOfRowsInComponent(const std::shared_ptr<UIPickerView>&, int64_t component) override {
        return static_cast<int64_t>(titles[static_cast<std::size_t>(component)].size());
    }
    std::optional<double> rowHeightForComponent(const std::shared_ptr<UIPickerView>&, int64_t) override {
        return rowHeight;
    }
    std::optional<double> widthForComponent(const std::shared_ptr<UIPickerView>&, int64_t) override { return width; }
    std::optional<std::string> titleForRow(const std::shared_ptr<UIPickerView>&, int64_t row, int64_t component) override {
        return title(row, component);
    }
    UIViewPtr viewForRow(const std::shared_ptr<UIPickerView>&, int64_t row, int64_t component,
                         const UIViewPtr& view) override {
        // With no view from here the picker shows the title in a label of its own.
        if (!ownViews) return nullptr;
        auto label = std::dynamic_pointer_cast<UILabel>(view);
        // The cast gives null both when there is no old view to reuse and when the old view is no
        // label; a new label is made in either case.
        if (!label) {
            label = UILabel::create();
            ++viewsMade;
        }
        // Set on reused labels too, which still carry another row's text. The angle brackets tell
        // these labels from the picker's own: "<r0>" against "r0".
        label->setText("<" + title(row, component) + ">");
        return label;
    }
    void didSelectRow(const std::shared_ptr<UIPickerView>& picker, int64_t row, int64_t component) override {
        // Logged as component, colon, title: row 2 of the first wheel gives "0:p2".
        selections.push_back(std::to_string(component) + ":" + title(row, component));
        if (onSelect) onSelect(picker, row, component);
    }

    // A row past the end gives an empty title, but the component must exist and the row must not
    // be negative, as neither is checked.
    std::string title(int64_t row, int64_t component) const {
        const auto& rows = titles[static_cast<std::size_t>(component)];
        return row < static_cast<int64_t>(rows.size()) ? rows[static_cast<std::size_t>(row)] : "";
    }
};

// Numbers start at 0: prefix "c" with count 5 gives c0 to c4, and count 0 gives an empty list.
std::vector<std::string> numberedTitles(const std::string& prefix, int count) {
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.push_back(prefix + std::to_string(i));
    return titles;
}

// Gives "(none)" for a null view as well as for one that is no label, so a missing row fails a
// comparison instead of crashing the test.
std::string labelText(const UIViewPtr& view) {
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    return label ? label->text() : "(none)";
}

class ControlsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        recorder = ActionRecorder::create();
    }

    // Returns the control it was given, with its own type, so that creating and placing fit in one
    // expression.
    template <class Control>
    std::shared_ptr<Control> place(const std::shared_ptr<Control>& control) {
        window->addSubview(control);
        control->addTarget(recorder, "valueChanged:", UIControlEventValueChanged);
        return control;
    }

    std::size_t changes() const { return recorder->count("valueChanged:"); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ActionRecorder> recorder;
    Finger finger;
};

TEST_F(ControlsTest, ASwitchFlipsOnATapOrWhereADragLeavesItAndTellsOnlyTheFingersChanges) {
    auto toggle = place(UISwitch::create(CGRectMake(100, 100, 200, 200)));
    // The 200 x 200 asked for is dropped, while the origin is kept.
    EXPECT_EQ(toggle->frame(), CGRectMake(100, 100, 51, 31)) << "a switch keeps its own size";
    EXPECT_FALSE(toggle->isOn());

    finger.tap(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes(), 1u);
    finger.tap(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes(), 2u);

    toggle->setOn(true);
    toggle->setOnAnimated(false, true);
    EXPECT_EQ(changes(), 2u) << "changes from code send nothing";

    // Dragged across to the on side: on, told once when the finger lifts.
    finger.down({108, 115});
    finger.moveTo({145, 115}, 0.2, 5);
    // The thumb is already across, but the finger is still down, so nothing has been told yet.
    EXPECT_EQ(changes(), 2u);
    finger.up();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes(), 3u);
    // Dragged there and back: no change.
    finger.drag({140, 115}, {108, 115}, 0.2, 5);
    // The drag before this one turned the switch off and this one turns it on, each telling once:
    // 3 + 2 = 5.
    finger.drag({108, 115}, {145, 115}, 0.2, 5);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes(), 5u) << "off, then on again";

    toggle->setEnabled(false);
    finger.tap(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes(), 5u);
}

TEST_F(ControlsTest, ASwitchSlidesItsThumbAndShowsItsColours) {
    auto toggle = place(UISwitch::create(CGRectMake(0, 0, 51, 31)));
    toggle->setOnTintColor(UIColor::redColor());
    toggle->setOnAnimated(true, true);
    EXPECT_DOUBLE_EQ(toggle->thumbView()->frame().origin.x, 22) << "the model moves at once";
    advance(UISwitch::kAnimationDuration / 2);
    double shownX = toggle->thumbView()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(shownX, 2);
    EXPECT_LT(shownX, 22);
    // Together with the half before, this goes well past the end of the animation, so the
    // presentation must have reached the model's position.
    advance(UISwitch::kAnimationDuration);
    EXPECT_DOUBLE_EQ(toggle->thumbView()->layer()->presentationLayer()->frame().origin.x, 22);

    auto on = render(toggle);
    // With the thumb starting at 22, x = 10 lies on the bare track to its left and x = 37 lies on
    // the thumb.
    EXPECT_TRUE(PixelNear(pixelAt(on, 10, 15), kRed)) << "the track is filled while on";
    EXPECT_TRUE(PixelNear(pixelAt(on, 37, 15), kWhite)) << "the thumb at the right";
    toggle->setOn(false);
    auto off = render(toggle);
    // The thumb is now at the left, so x = 40 shows the track and x = 15 the thumb; both are
    // white.
    EXPECT_TRUE(PixelNear(pixelAt(off, 40, 15), kWhite)) << "an empty track while off";
    EXPECT_TRUE(PixelNear(pixelAt(off, 15, 15), kWhite));
}

TEST_F(ControlsTest, ASliderFollowsAFingerOnItsThumbOnly) {
    auto slider = place(UISlider::create(CGRectMake(0, 100, 328, 40)));
    // The thumb's centre runs from 14 to 314: 300 points for the range.
    finger.tap({200, 120});
    EXPECT_FLOAT_EQ(slider->value(), 0) << "a touch off the thumb does nothing";
    EXPECT_EQ(changes(), 0u);

    finger.drag({14, 120}, {164, 120}, 0.3, 5);
    // The thumb's centre at 164 is 150 of the 300 points from the left end, hence one half.
    EXPECT_NEAR(slider->value(), 0.5f, 1e-6);
    EXPECT_EQ(changes(), 5u) << "continuous: every move";
    finger.drag({164, 120}, {600, 120}, 0.3, 5);
    EXPECT_FLOAT_EQ(slider->value(), 1) << "held to the range";

    // Starts the count afresh, so the single change expected below is not mixed with those of the
    // continuous drags.
    recorder->calls.clear();
    slider->continuous = false;
    finger.drag({314, 120}, {89, 120}, 0.3, 5);
    // 89 is 14 + 75, a quarter of the 300 points.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-6);
    EXPECT_EQ(changes(), 1u) << "not continuous: once, at the end";

    // A slider that takes no touches is moved from code only, silently.
    slider->setUserInteractionEnabled(false);
    finger.drag({89, 120}, {300, 120}, 0.3, 5);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-6);
    slider->setValue(7);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    // The maximum is raised before the minimum, so the minimum of 2 does not pass the old maximum
    // of 1 on the way.
    slider->setMaximumValue(10);
    slider->setMinimumValue(2);
    slider->setValue(0);
    // The value 0 is now below the range of 2 to 10 and is held at 2.
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_EQ(changes(), 1u);
}

TEST_F(ControlsTest, ASliderDrawsTheTrackBeforeAndAfterItsThumbAndMovesItAnimated) {
    auto slider = place(UISlider::create(CGRectMake(0, 0, 228, 30)));
    slider->setMinimumTrackTintColor(UIColor::redColor());
    slider->setMaximumTrackTintColor(UIColor::blueColor());
    // A blank, transparent 10 x 10 image serves as the thumb, so it hides no track pixels. The
    // image has to be taken before the context is ended.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(10, 10), false, 1);
    auto clearThumb = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    slider->setThumbImage(clearThumb, UIControlStateNormal);
    slider->setValue(0.5f);
    // Halfway along, the 10-point thumb starts at (228 - 10) / 2 = 109, and it is centred in the
    // height at (30 - 10) / 2 = 10.
    EXPECT_EQ(slider->thumbView()->frame(), CGRectMake(109, 10, 10, 10));
    auto image = render(slider);
    EXPECT_TRUE(PixelNear(pixelAt(image, 50, 15), kRed));
    EXPECT_TRUE(PixelNear(pixelAt(image, 180, 15), kBlue));

    auto fresh = render(place(UISlider::create(CGRectMake(0, 40, 228, 30))));
    // The pixel is counted from the slider's own corner, so the slider's place at y = 40 in the
    // window does not matter.
    EXPECT_TRUE(PixelNear(pixelAt(fresh, 14, 15), kWhite)) << "a new slider's round thumb sits at the left end";

    slider->setValueAnimated(1, true);
    advance(UISlider::kAnimationDuration / 2);
    double shownX = slider->thumbView()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(shownX, 109);
    EXPECT_LT(shownX, 218);
    advance(UISlider::kAnimationDuration);
    // At the full value the thumb ends flush with the right side: 228 - 10 = 218.
    EXPECT_DOUBLE_EQ(slider->thumbView()->layer()->presentationLayer()->frame().origin.x, 218);
}

TEST_F(ControlsTest, AProgressViewFillsItsShareOfTheWidth) {
    auto progress = UIProgressView::create(CGRectMake(0, 0, 200, 3));
    window->addSubview(progress);
    progress->setProgressTintColor(UIColor::redColor());
    progress->setTrackTintColor(UIColor::blueColor());
    progress->setProgress(0.25f);
    // A quarter of the 200-point width.
    EXPECT_DOUBLE_EQ(progress->fillView()->frame().size.width, 50);
    auto image = render(progress);
    EXPECT_TRUE(PixelNear(pixelAt(image, 25, 1), kRed));
    EXPECT_TRUE(PixelNear(pixelAt(image, 150, 1), kBlue));

    progress->setProgress(1.5f);
    EXPECT_FLOAT_EQ(progress->progress(), 1);
    progress->setProgress(-1);
    EXPECT_FLOAT_EQ(progress->progress(), 0);

    // Starts from progress 0, so halfway through the shown width must lie strictly between 0 and
    // 200, while the model is already at 200.
    progress->setProgressAnimated(1, true);
    EXPECT_DOUBLE_EQ(progress->fillView()->frame().size.width, 200);
    advance(UIProgressView::kAnimationDuration / 2);
    double shown = progress->fillView()->layer()->presentationLayer()->frame().size.width;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 200);

    progress->setFrame(CGRectMake(0, 0, 100, 3));
    // The fill is sized during layout, so the new width shows in it after this call.
    progress->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(progress->fillView()->frame().size.width, 100) << "the fill follows a new width";
    EXPECT_EQ(UIProgressView::createWithProgressViewStyle(UIProgressViewStyleDefault)->intrinsicContentSize().height,
              UIProgressView::kHeight);
}

TEST_F(ControlsTest, APageControlShowsItsDotsAndTapsMoveOnePage) {
    auto pages = place(UIPageControl::create(CGRectMake(0, 600, 375, 37)));
    pages->setPageIndicatorTintColor(UIColor::blueColor());
    pages->setCurrentPageIndicatorTintColor(UIColor::redColor());
    pages->setNumberOfPages(5);
    // Five dots of 7 points with four gaps of 9 between them make 35 + 36 = 71 points.
    EXPECT_EQ(pages->sizeForNumberOfPages(5), CGSizeMake(5 * 7 + 4 * 9, 37));
    ASSERT_EQ(pages->dotViews().size(), 5u);
    EXPECT_DOUBLE_EQ(pages->dotViews()[0]->frame().origin.x, (375 - 71) / 2.0) << "the dots sit in the middle";

    pages->setCurrentPage(9);
    // Pages count from 0, so the last of five is 4.
    EXPECT_EQ(pages->currentPage(), 4) << "held to the pages";
    pages->setCurrentPage(1);
    auto image = render(pages);
    CGPoint second = Finger::centerOf(pages->dotViews()[1]);
    CGPoint third = Finger::centerOf(pages->dotViews()[2]);
    // The dot's centre is in window coordinates and the picture starts at the control's corner, so
    // the control's y of 600 is taken off.
    EXPECT_TRUE(PixelNear(pixelAt(image, second.x, second.y - 600), kRed));
    EXPECT_TRUE(PixelNear(pixelAt(image, third.x, third.y - 600), kBlue));
    EXPECT_EQ(changes(), 0u);

    finger.tap({300, 618});
    // The tap at 300 is right of the control's middle at 187.5, so it moves one page on, from 1 to
    // 2, whichever dot lies nearest.
    EXPECT_EQ(pages->currentPage(), 2);
    finger.tap({50, 618});
    finger.tap({50, 618});
    finger.tap({50, 618});
    EXPECT_EQ(pages->currentPage(), 0);
    // One change for the tap forward and two for 2 to 1 to 0; the third tap at the left finds page
    // 0 already shown.
    EXPECT_EQ(changes(), 3u) << "a tap that cannot move tells nothing";

    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    // The single dot still exists and is merely hidden, so it can be shown again when a second
    // page comes.
    EXPECT_TRUE(pages->dotViews()[0]->isHidden());
    pages->setNumberOfPages(2);
    EXPECT_FALSE(pages->dotViews()[0]->isHidden());
    pages->setNumberOfPages(0);
    EXPECT_TRUE(pages->dotViews().empty());
    EXPECT_EQ(pages->currentPage(), 0);
}

// Sets up wheels of 30 and 5 rows, each row 40 points high, in a picker 240 points high at y =
// 300. The middle is therefore 120 points down in the picker, and a chosen row's centre must lie
// there.
class PickerTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        rows = std::make_shared<ControlsPickerRows>();
        rows->titles = {numberedTitles("p", 30), numberedTitles("c", 5)};
        rows->rowHeight = 40;
        picker = UIPickerView::create(CGRectMake(0, 300, 375, 240));
        picker->setDataSource(rows);
        picker->setDelegate(rows);
        window->addSubview(picker);
        // Lays the wheels out before a test begins, so that row views and sizes can be asked for
        // at once.
        picker->layoutIfNeeded();
    }

    // The middle of a wheel, in the window.
    CGPoint middleOf(int64_t component) const {
        CGSize row = picker->rowSizeForComponent(component);
        // The first wheel is measured from the left edge and the second from the right: with rows
        // 185 wide, the middles are at 92.5 and 282.5. This holds for two wheels that fill the
        // width.
        double x = component == 0 ? row.width / 2 : 375 - row.width / 2;
        return {x, 300 + 120};
    }

    std::shared_ptr<ControlsPickerRows> rows;
    std::shared_ptr<UIPickerView> picker;
};

TEST_F(PickerTest, WheelsShowTheirRowsAndRestOnTheRowTheFingerLeaves) {
    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 30);
    // 185 + 185 leaves 5 of the 375 points for the gap.
    EXPECT_EQ(picker->rowSizeForComponent(0), CGSizeMake(185, 40)) << "two wheels share the width around a gap";
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(labelText(picker->viewForRow(0, 0)), "p0");
    EXPECT_EQ(labelText(picker->viewForRow(2, 1)), "c2");
    // Row 9 lies 9 * 40 = 360 points below the middle, while the picker shows 120 points below it.
    EXPECT_EQ(picker->viewForRow(9, 0), nullptr) << "rows out of sight have no view";

    // Two rows up, slowly: the wheel rests on row 2 and says so once.
    CGPoint middle = middleOf(0);
    // 85 points is 2.125 rows, so the nearest row is 2 and the wheel has to settle back by 5
    // points.
    finger.drag(middle, {middle.x, middle.y - 85}, 0.5, 10, 0.3);
    advance(2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(rows->selections, (std::vector<std::string>{"0:p2"}));
    EXPECT_EQ(labelText(picker->viewForRow(2, 0)), "p2");
    // A point 20 down is the middle of a 40-point row, and it must fall on the picker's middle at
    // 120.
    EXPECT_DOUBLE_EQ(picker->viewForRow(2, 0)->convertPointToView({0, 20}, picker).y, 120) << "in the middle";

    // A fling coasts on and still rests on a row.
    finger.drag(middle, {middle.x, middle.y - 150}, 0.1, 5);
    advance(5);
    int64_t landed = picker->selectedRowInComponent(0);
    // The finger's 150 points alone are 3.75 rows, which from row 2 reaches 5.75; landing past row
    // 6 shows that the wheel went on by itself.
    EXPECT_GT(landed, 6);
    EXPECT_EQ(rows->selections.size(), 2u);
    EXPECT_EQ(rows->selections.back(), "0:p" + std::to_string(landed));
    EXPECT_DOUBLE_EQ(picker->viewForRow(landed, 0)->convertPointToView({0, 20}, picker).y, 120);

    // Past the end it springs back to the last row.
    finger.drag(middleOf(1), {middleOf(1).x, 0}, 0.5, 10, 0.3);
    advance(5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    EXPECT_EQ(rows->selections.back(), "1:c4");
}

TEST_F(PickerTest, ATappedRowComesToTheMiddleAndChoicesFromCodeTellNothing) {
    // 80 points below the middle is two rows further on, so from row 0 the tap lands on row 2.
    finger.tap({middleOf(1).x, middleOf(1).y + 80});
    EXPECT_TRUE(rows->selections.empty()) << "told once the wheel is there";
    advance(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(rows->selections, (std::vector<std::string>{"1:c2"}));

    picker->selectRow(7, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7) << "at once";
    advance(1);
    picker->selectRow(99, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7) << "a row that does not exist is ignored";
    // Still just the tapped row: neither call to selectRow was reported.
    EXPECT_EQ(rows->selections.size(), 1u);
    EXPECT_EQ(labelText(picker->viewForRow(7, 0)), "p7");
}

TEST_F(PickerTest, ReloadingADependentWheelKeepsItsRowWhileItExists) {
    // The second wheel depends on the first, as a city follows its province.
    rows->onSelect = [&](const std::shared_ptr<UIPickerView>& view, int64_t row, int64_t component) {
        // Acts on the first wheel alone, so a choice in the second does not rebuild its own rows.
        if (component != 0) return;
        rows->titles[1] = numberedTitles("c" + std::to_string(row) + "-", static_cast<int>(row) + 1);
        // The titles must be replaced before this call, because the picker asks the data source
        // for the new rows here.
        view->reloadComponent(1);
        view->selectRow(0, 1, true);
    };
    picker->selectRow(3, 1, false);
    rows->titles[1] = numberedTitles("x", 2);
    picker->reloadComponent(1);
    // The wheel shrinks from five rows to two, so the chosen row 3 falls back to index 1.
    EXPECT_EQ(picker->selectedRowInComponent(1), 1) << "row 3 is gone: the last row";
    EXPECT_EQ(labelText(picker->viewForRow(1, 1)), "x1");

    CGPoint middle = middleOf(0);
    finger.drag(middle, {middle.x, middle.y - 125}, 0.5, 10, 0.3);
    advance(2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    // 125 points is 3.125 rows, so the first wheel rests on row 3, and onSelect then builds 3 + 1
    // = 4 rows for the second.
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 4);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_EQ(labelText(picker->viewForRow(0, 1)), "c3-0");

    rows->titles[1].clear();
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), -1) << "a wheel without rows has no row";
    EXPECT_EQ(picker->viewForRow(0, 1), nullptr);
}

TEST_F(PickerTest, APickerSizedAfterItsRowsCameKeepsTheChosenRowsInTheMiddle) {
    auto sized = UIPickerView::create();
    sized->setDataSource(rows);
    sized->setDelegate(rows);
    sized->reloadAllComponents();
    // The row is chosen while the picker has no size, so its position has to be worked out again
    // once the frame is set.
    sized->selectRow(5, 0, false);
    window->addSubview(sized);
    sized->setFrame(CGRectMake(0, 0, 375, 200));
    sized->layoutIfNeeded();
    EXPECT_EQ(sized->selectedRowInComponent(0), 5);
    ASSERT_NE(sized->viewForRow(5, 0), nullptr);
    // The picker is 200 high here, so its middle is at 100. The second wheel, where nothing was
    // chosen, must have row 0 there.
    EXPECT_DOUBLE_EQ(sized->viewForRow(5, 0)->convertPointToView({0, 20}, sized).y, 100);
    EXPECT_DOUBLE_EQ(sized->viewForRow(0, 1)->convertPointToView({0, 20}, sized).y, 100);
}

TEST_F(PickerTest, ATouchThatStopsATurningWheelLeavesItOnARow) {
    CGPoint middle = middleOf(0);
    finger.drag(middle, {middle.x, middle.y - 150}, 0.1, 5);
    advance(0.1);
    // Comes 0.1 seconds after the fling, while the wheel is still turning, so it stops the wheel
    // between rows.
    finger.tap(middle);
    advance(1);
    int64_t row = picker->selectedRowInComponent(0);
    EXPECT_GT(row, 0);
    ASSERT_NE(picker->viewForRow(row, 0), nullptr);
    EXPECT_DOUBLE_EQ(picker->viewForRow(row, 0)->convertPointToView({0, 20}, picker).y, 120);
    // Drag and tap together give one report, for the row where the wheel finally rests.
    EXPECT_EQ(rows->selections, (std::vector<std::string>{"0:p" + std::to_string(row)}));
}

TEST_F(PickerTest, TheDelegatesOwnRowViewsAreReusedWhileAWheelTurns) {
    rows->titles = {numberedTitles("r", 200)};
    rows->ownViews = true;
    rows->width = 300;
    // The number of wheels, the row width and the source of the views all changed, so every wheel
    // is loaded again.
    picker->reloadAllComponents();
    EXPECT_EQ(picker->rowSizeForComponent(0), CGSizeMake(300, 40));
    EXPECT_EQ(labelText(picker->viewForRow(0, 0)), "<r0>");
    int madeAtFirst = rows->viewsMade;
    EXPECT_LE(madeAtFirst, 5) << "the rows from the middle down";
    picker->selectRow(199, 0, true);
    advance(1);
    EXPECT_EQ(labelText(picker->viewForRow(199, 0)), "<r199>");
    // 240 points hold six rows of 40, and a seventh when rows are cut at both ends. Making a view
    // for each row passed would need close to 200.
    EXPECT_LE(rows->viewsMade, madeAtFirst + 7) << "about one wheel's worth of views, whatever the distance";
}

TEST_F(PickerTest, TheWindowDescriptionShowsEachControlsState) {
    picker->selectRow(4, 0, false);
    // The size is given as 0 x 0, yet the description must show the switch's own 51 x 31.
    auto toggle = UISwitch::create(CGRectMake(10, 10, 0, 0));
    toggle->setOn(true);
    auto slider = UISlider::create(CGRectMake(10, 50, 200, 30));
    slider->setValue(0.5f);
    auto progress = UIProgressView::create(CGRectMake(10, 90, 200, 2));
    progress->setProgress(0.25f);
    auto pages = UIPageControl::create(CGRectMake(0, 100, 375, 37));
    pages->setNumberOfPages(5);
    pages->setCurrentPage(1);
    // The element type is spelled out because the four controls have different pointer types.
    for (const UIViewPtr& view : std::vector<UIViewPtr>{toggle, slider, progress, pages}) window->addSubview(view);
    std::string text = ViewTreeDescription::describe(*window);
    EXPECT_NE(text.find("  UISwitch (10,10 51x31) on\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  UISlider (10,50 200x30) value 0.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  UIProgressView (10,90 200x2) progress 0.25\n"), std::string::npos) << text;
    // The description counts pages from 1, so the current page 1 reads as page 2.
    EXPECT_NE(text.find("  UIPageControl (0,100 375x37) page 2 of 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  UIPickerView (0,300 375x240) selected \"p4\" \"c0\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("PickerWheel"), std::string::npos) << "the controls' own parts are not listed";
}

}  // namespace
