// The settings rows: the general row with and without its arrow, its text
// field's change block, and the row heights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIKitTest.h"
#include "UI/PersonalCenter/Views/ZUVLoginOrOutCell.h"
#include "UI/PersonalCenter/Views/ZUVSettingBaseCell.h"
#include "UI/PersonalCenter/Views/ZUVSettingWiFiCell.h"
#include "UI/PersonalCenter/Views/ZUVUserIconCell.h"

namespace {

// Checks single rows outside a table: a row is created, given a frame by hand and laid out, and
// then its subviews' frames, hidden flags and texts are read. Expected positions are worked out
// from the row width of 375 points and the row height passed in. Because frames are only read
// after a layout pass, a test that changes the text or the arrow asks for layout again first. The
// text field's block is exercised by sending control events to the field, with no real typing.
class SettingRowsTest : public UIKitTest {
protected:
    static constexpr double kWidth = 375;

    // A null table means nothing sizes the row, so both the cell and its content view need the
    // frame before layout. Callers pass the height that the row type is expected to have, such as
    // 48 or 78.
    template <class Cell>
    std::shared_ptr<Cell> laidOut(double height) {
        auto cell = ZUVBaseCell::cellFromTableView<Cell>(nullptr);
        cell->setFrame(CGRectMake(0, 0, kWidth, height));
        // As a table sizes the content of the rows it shows.
        cell->contentView()->setFrame(CGRectMake(0, 0, kWidth, height));
        cell->layoutIfNeeded();
        return cell;
    }
};

TEST_F(SettingRowsTest, TheValueSitsBeforeTheArrowOrTenPointsFromTheEdgeWithoutIt) {
    auto cell = laidOut<ZUVSettingBaseCell>(48);
    cell->rightLabel()->setText("小明");
    // The new text can change the label's width, so its right edge is read only after this second
    // pass.
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->accessoryImageView()->isHidden());
    EXPECT_TRUE(cell->accessoryImageShow());
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->accessoryImageView()->frame()), kWidth - 10);
    // 375 - 10 - 15 - 5 gives 345, which is 20 points left of the arrow's right edge at 365.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->rightLabel()->frame()), kWidth - 10 - 15 - 5);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->rightTextFiled()->frame()), kWidth - 10 - 15 - 5);
    // With its right edge at 345 the field spans 195 to 345; it is placed even while hidden.
    EXPECT_DOUBLE_EQ(cell->rightTextFiled()->frame().size.width, 150);
    EXPECT_TRUE(cell->rightTextFiled()->isHidden());

    cell->setAccessoryImageShow(false);
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->accessoryImageView()->isHidden());
    EXPECT_FALSE(cell->accessoryImageShow());
    // With the arrow hidden the label moves from 345 to 365, the edge the arrow had.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->rightLabel()->frame()), kWidth - 10);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(cell->rightLabel()->frame()), 24);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->rightTextFiled()->frame()), kWidth - 10);

    cell->setAccessoryImageShow(true);
    cell->layoutIfNeeded();
    // The same 345 as at the start, so hiding the arrow and showing it again is fully reversible.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->rightLabel()->frame()), kWidth - 30);
}

TEST_F(SettingRowsTest, LinesColourAndTheTextFieldBlock) {
    auto cell = laidOut<ZUVSettingBaseCell>(48);
    EXPECT_TRUE(cell->topLine()->isHidden());
    EXPECT_FALSE(cell->bottomLine()->isHidden());
    cell->setIsShowTopLine(true);
    EXPECT_FALSE(cell->topLine()->isHidden());
    // In a row 48 high this leaves half a point below the line's top.
    EXPECT_DOUBLE_EQ(cell->bottomLine()->frame().origin.y, 47.5);

    auto colour = UIColor::redColor();
    cell->setRightColor(colour);
    EXPECT_EQ(cell->rightLabel()->textColor(), colour);
    EXPECT_EQ(cell->rightTextFiled()->textColor(), colour);

    // No block: an edit does nothing (and does not crash).
    cell->rightTextFiled()->setText("a");
    cell->rightTextFiled()->sendActionsForControlEvents(UIControlEventEditingChanged);

    std::vector<std::string> seen;
    cell->textFiledChanged = [&](const std::shared_ptr<UITextField>& field) { seen.push_back(field->text()); };
    cell->rightTextFiled()->setText("ab");
    cell->rightTextFiled()->sendActionsForControlEvents(UIControlEventEditingChanged);
    cell->rightTextFiled()->sendActionsForControlEvents(UIControlEventEditingDidBegin);
    cell->rightTextFiled()->setText("abc");
    cell->rightTextFiled()->sendActionsForControlEvents(UIControlEventEditingDidEnd);
    // One entry per event, each with the text at that moment: "ab" for the change, "ab" again for
    // the begin, "abc" for the end. Setting the text in code reports nothing, or there would be
    // five entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "ab", "abc"}));
}

TEST_F(SettingRowsTest, HeightsAndTheAvatarRow) {
    EXPECT_EQ(ZUVSettingBaseCell::heightForCell(), 48);
    EXPECT_EQ(ZUVUserIconCell::heightForCell(), 78);
    EXPECT_EQ(ZUVSettingWiFiCell::heightForCell(), 48);

    auto icon = laidOut<ZUVUserIconCell>(78);
    EXPECT_TRUE(icon->imageViewVip()->isHidden());
    EXPECT_EQ(icon->headerImageView()->frame(), CGRectMake(15, 9, 60, 60));
    // The badge shares the avatar's bottom right corner: 15 + 60 is 75 across and 9 + 60 is 69
    // down. It is laid out there although hidden.
    EXPECT_EQ(CGRectGetMaxX(icon->imageViewVip()->frame()), 75);
    EXPECT_EQ(CGRectGetMaxY(icon->imageViewVip()->frame()), 69);

    auto wifi = ZUVSettingWiFiCell::cellWithTableView(nullptr);
    EXPECT_EQ(wifi->reuseIdentifier(), "settingWifiCell");
    ASSERT_TRUE(wifi->switchBtn());

    auto last = laidOut<ZUVLoginOrOutCell>(48);
    EXPECT_EQ(last->labelDesc()->frame(), CGRectMake(0, 0, kWidth, 48));
    EXPECT_TRUE(last->lineTop()->isHidden() && last->lineBottom()->isHidden());
}

}  // namespace
