/*
 * Collects appearance callbacks as text in one log that several controllers can share, so their
 * entries stand in the order the callbacks came.
 */
#include "ControllerLog.h"

std::vector<std::string> ControllerLog::take() {
    auto entries = std::move(entries_);
    // A moved-from vector has no promised content, so only the clear makes the log surely empty.
    entries_.clear();
    return entries;
}

std::shared_ptr<LoggingController> LoggingController::create(std::string name, std::shared_ptr<ControllerLog> log) {
    auto controller = createObject<LoggingController>();
    controller->name_ = std::move(name);
    controller->log_ = std::move(log);
    // `name` was moved from above, so the title is read from the member.
    controller->setTitle(controller->name_);
    return controller;
}

void LoggingController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The base class goes first, so whatever it logs through other controllers comes before this
    // entry.
    log_->add(name_ + " did load");
}

void LoggingController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    log_->add(name_ + " will appear");
}

void LoggingController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    log_->add(name_ + " did appear");
}

void LoggingController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    log_->add(name_ + " will disappear");
}

void LoggingController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    log_->add(name_ + " did disappear");
}

std::shared_ptr<UIWindow> showInKeyWindow(const UIViewControllerPtr& root) {
    auto window = UIWindow::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
}
