#include "UIButton.h"
#include "UIKitTest.h"

namespace {

UIImagePtr square(double side, const UIColorPtr& color = UIColor::redColor()) {
    return UIImage::imageFilledWithColor(color, CGSizeMake(side, side));
}

class ButtonTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(10));  // "ab" is 10 x 12
    }
    std::shared_ptr<UIButton> button;
};

TEST_F(ButtonTest, EachStateShowsItsOwnValueOrTheNormalOne) {
    auto normalImage = square(4), selectedImage = square(6);
    button->setTitle("play", UIControlStateNormal);
    button->setTitle("pause", UIControlStateSelected);
    button->setTitle("wait", UIControlStateDisabled);
    button->setImage(normalImage, UIControlStateNormal);
    button->setImage(selectedImage, UIControlStateSelected);
    button->setTitleColor(UIColor::redColor(), UIControlStateHighlighted);

    EXPECT_EQ(button->currentTitle(), "play");
    EXPECT_TRUE(button->currentTitleColor()->isEqual(*UIColor::whiteColor())) << "a custom button's default";
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "play");
    EXPECT_EQ(button->currentTitleColor(), button->titleColorForState(UIControlStateHighlighted));
    EXPECT_EQ(button->titleLabel()->textColor(), button->currentTitleColor()) << "the label follows the state";
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->state(), uint64_t(UIControlStateSelected));
    EXPECT_EQ(button->currentTitle(), "pause");
    EXPECT_EQ(button->titleLabel()->text(), "pause");
    EXPECT_EQ(button->imageView()->image(), selectedImage);
    button->setHighlighted(true);  // selected and highlighted has nothing of its own: the normal values
    EXPECT_EQ(button->currentTitle(), "play");
    EXPECT_EQ(button->currentImage(), normalImage);
    button->setHighlighted(false);
    button->setSelected(false);
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "wait");
    button->setTitle(std::nullopt, UIControlStateDisabled);
    EXPECT_EQ(button->currentTitle(), "play");
    button->setTitle(std::nullopt, UIControlStateNormal);
    EXPECT_EQ(button->currentTitle(), std::nullopt);
    EXPECT_TRUE(button->titleLabel()->isHidden());
}

TEST_F(ButtonTest, SystemButtonsColourTheirTitleWithTheTint) {
    auto system = UIButton::buttonWithType(UIButtonTypeSystem);
    system->setTitle("ok", UIControlStateNormal);
    EXPECT_TRUE(system->currentTitleColor()->isEqual(*UIColor::systemBlueColor()));
    system->setTintColor(UIColor::redColor());
    EXPECT_TRUE(system->titleLabel()->textColor()->isEqual(*UIColor::redColor()));
    system->setEnabled(false);
    EXPECT_FALSE(system->currentTitleColor()->isEqual(*UIColor::redColor()));
    EXPECT_EQ(system->buttonType(), UIButtonTypeSystem);
}

TEST_F(ButtonTest, ImageAndTitleAreLaidOutSideBySideWithInsetsAndAlignment) {
    button->setFrame(CGRectMake(0, 0, 100, 40));
    button->setTitle("ab", UIControlStateNormal);
    button->setImage(square(20), UIControlStateNormal);
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(35, 10, 20, 20)) << "the 30-point group is centred";
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake(55, 14, 10, 12));

    button->setImageEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 10));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame().origin, CGPointMake(30, 10)) << "centred content moves by half";
    EXPECT_EQ(button->titleLabel()->frame().origin, CGPointMake(55, 14)) << "the title keeps its place";

    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    button->setContentVerticalAlignment(UIControlContentVerticalAlignmentTop);
    button->setContentEdgeInsets(UIEdgeInsetsMake(4, 8, 0, 0));
    button->setImageEdgeInsets(UIEdgeInsetsZero);
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 5, 0, 0));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(8, 4, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake(33, 4, 10, 12));

    button->sizeToFit();
    EXPECT_EQ(button->bounds().size, CGSizeMake(8 + 20 + 10, 4 + 20));
    EXPECT_EQ(button->intrinsicContentSize(), CGSizeMake(38, 24));
}

TEST_F(ButtonTest, AnImageLargerThanTheButtonIsShrunkIntoIt) {
    auto holder = UIView::create();
    holder->setFrame(CGRectMake(0, 0, 60, 60));
    button->setFrame(CGRectMake(20, 20, 20, 20));
    button->setImage(square(40), UIControlStateNormal);
    holder->addSubview(button);
    holder->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(0, 0, 20, 20));
    auto image = render(holder);
    EXPECT_EQ(pixelAt(image, 21, 21), (CGPixel{255, 0, 0, 255})) << "the image fills the button";
    EXPECT_EQ(pixelAt(image, 39, 39), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 18, 30).alpha, 0) << "nothing is drawn beside the button";
    EXPECT_EQ(pixelAt(image, 30, 41).alpha, 0);
}

TEST_F(ButtonTest, BackgroundImagesSitBehindAndFillTheButton) {
    button->setFrame(CGRectMake(0, 0, 60, 30));
    button->setTitle("ab", UIControlStateNormal);
    auto background = square(2, UIColor::blueColor());
    button->setBackgroundImage(background, UIControlStateNormal);
    button->layoutIfNeeded();
    auto subviews = button->subviews();
    ASSERT_FALSE(subviews.empty());
    auto backgroundView = std::dynamic_pointer_cast<UIImageView>(subviews.front());
    ASSERT_TRUE(backgroundView);
    EXPECT_EQ(backgroundView->image(), background);
    EXPECT_EQ(backgroundView->frame(), CGRectMake(0, 0, 60, 30));
    EXPECT_EQ(subviews.back(), button->titleLabel());
    auto image = render(button);
    EXPECT_EQ(pixelAt(image, 2, 2), (CGPixel{0, 0, 255, 255}));
    EXPECT_EQ(button->currentBackgroundImage(), background);
}

}  // namespace
