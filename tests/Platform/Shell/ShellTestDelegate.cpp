/*
 * Builds the test window at launch and keeps the termination count and the opened URLs in statics,
 * which outlive any one delegate and are not cleared here.
 */
#include "ShellTestDelegate.h"

#include "ClassRegistry.h"
#include "Clock.h"
#include "NSRunLoop.h"
#include "UIColor.h"

int ShellTestDelegate::terminations = 0;
std::vector<std::string> ShellTestDelegate::openedURLs;

void ShellTestDelegate::registerClass() {
    ClassRegistry::registerClass<ShellTestDelegate>(kClassName);
}

bool ShellTestDelegate::didFinishLaunchingWithOptions(UIApplication&, const ValueMap&) {
    window_ = UIWindow::create();
    window_->setBackgroundColor(UIColor::redColor());
    auto square = UIView::create(CGRectMake(40, 60, 100, 100));
    square->setBackgroundColor(UIColor::blueColor());
    window_->addSubview(square);
    window_->makeKeyAndVisible();
    // The scheduled block holds the square weakly, so the pending second does not keep the view
    // alive. If the square is gone by then, lock() gives null and nothing is recoloured.
    std::weak_ptr<UIView> weakSquare = square;
    NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + 1, RunLoopMode::Common, [weakSquare] {
        if (auto shown = weakSquare.lock()) shown->setBackgroundColor(UIColor::greenColor());
    });
    return true;
}

void ShellTestDelegate::applicationWillTerminate(UIApplication&) {
    ++terminations;
}

bool ShellTestDelegate::openURLOptions(UIApplication&, const NSURL& url, const ValueMap&) {
    openedURLs.push_back(url.absoluteString());
    return true;
}
