#pragma once
// The fixture of the recommend page's cell tests: the screen's width set
// for the test, a window to lay views out in, and frames compared to a
// thousandth of a point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DeviceFacts.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIWindow.h"

class RecommendCellTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        useScreen(375, 667);
    }

    static void useScreen(double width, double height) {
        DeviceFacts::shared()->setScreenBounds(CGRectMake(0, 0, width, height));
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, height));
    }

    // Puts `view` into a fresh window at `frame` and lays it out.
    void show(const UIViewPtr& view, CGRect frame) {
        window = UIWindow::create(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        view->setFrame(frame);
        window->addSubview(view);
        window->layoutIfNeeded();
    }

    // `view`'s frame in the coordinates of `ancestor`.
    static CGRect frameIn(const UIViewPtr& view, const UIViewPtr& ancestor) {
        return view->convertRectToView(view->bounds(), ancestor);
    }

    std::shared_ptr<UIWindow> window;
};

inline ::testing::AssertionResult RectNear(CGRect actual, CGRect expected) {
    const double values[][2] = {{actual.origin.x, expected.origin.x},
                                {actual.origin.y, expected.origin.y},
                                {actual.size.width, expected.size.width},
                                {actual.size.height, expected.size.height}};
    for (const auto& pair : values)
        if (std::abs(pair[0] - pair[1]) > 1e-3)
            return ::testing::AssertionFailure()
                   << "(" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << ", "
                   << actual.size.height << ") is not (" << expected.origin.x << ", " << expected.origin.y << ", "
                   << expected.size.width << ", " << expected.size.height << ")";
    return ::testing::AssertionSuccess();
}
