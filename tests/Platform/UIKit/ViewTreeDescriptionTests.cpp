/*
 * Pins the exact text produced for a view tree, one line per view with two spaces of indent for
 * each level. The first test builds a small tree by hand and describes it directly; the second
 * asks the application, which adds the status bar style above its key window. Both compare whole
 * strings, so a change of spacing, order or number format fails them.
 */
#include "UIApplication.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "ViewTreeDescription.h"

namespace {

using ViewTreeDescriptionTest = UIKitTest;

TEST_F(ViewTreeDescriptionTest, OneReadableLinePerVisibleView) {
    auto root = UIView::create(CGRectMake(0, 0, 375, 667));
    // The uneven sizes check number printing: 343.333 comes out as 343.33, while 80.5 gets no
    // padding zero.
    auto label = UILabel::create(CGRectMake(16, 80.5, 343.333, 21));
    // The line break and the quotes must come out escaped, or this label would spill over a second
    // line.
    label->setText("第一行\n\"引号\"");
    root->addSubview(label);
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(8, 20, 44, 44));
    button->setTitle("返回", UIControlStateNormal);
    button->setImage(UIImage::imageFilledWithColor(UIColor::whiteColor(), CGSizeMake(12, 20)), UIControlStateNormal);
    button->setEnabled(false);
    auto badge = UIView::create(CGRectMake(30, 0, 8, 8));
    button->addSubview(badge);
    root->addSubview(button);
    auto hidden = UIView::create(CGRectMake(0, 0, 375, 64));
    // This label has no line in the expected text: a hidden view is listed itself, but its subtree
    // is left out.
    hidden->addSubview(UILabel::create());
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto faded = UIImageView::create(CGRectMake(-10, 0, 10, 10));
    faded->setAlpha(0.5);
    root->addSubview(faded);

    EXPECT_EQ(ViewTreeDescription::describe(*root),
              "UIView (0,0 375x667)\n"
              "  UILabel (16,80.5 343.33x21) \"第一行\\n\\\"引号\\\"\"\n"
              "  UIButton (8,20 44x44) \"返回\" image 12x20 disabled\n"
              "    UIView (30,0 8x8)\n"
              "  UIView (0,0 375x64) hidden\n"
              "  UIImageView (-10,0 10x10) alpha 0.5\n");
}

TEST_F(ViewTreeDescriptionTest, TheKeyWindowIsDescribedWithTheStatusBar) {
    EXPECT_EQ(UIApplication::sharedApplication()->describeKeyWindow(), "no key window\n");
    auto window = UIWindow::create();
    auto controller = UIViewController::create();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
    EXPECT_EQ(UIApplication::sharedApplication()->describeKeyWindow(),
              "status bar: light content\n"
              "UIWindow (0,0 375x667)\n"
              "  UIView (0,0 375x667) [UIViewController]\n");
}

}  // namespace
