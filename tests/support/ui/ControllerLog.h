#pragma once
// Controllers that write down what they hear, for tests of appearance
// order: "A will appear", "B did disappear", "A did load", ...
#include <memory>
#include <string>
#include <vector>

#include "UIViewController.h"
#include "UIWindow.h"

class ControllerLog {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    // The entries so far; the log starts again empty.
    std::vector<std::string> take();

private:
    std::vector<std::string> entries_;
};

class LoggingController : public UIViewController {
public:
    static std::shared_ptr<LoggingController> create(std::string name, std::shared_ptr<ControllerLog> log);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::shared_ptr<ControllerLog> log_;
};

// A new key window showing `root`.
std::shared_ptr<UIWindow> showInKeyWindow(const UIViewControllerPtr& root);
