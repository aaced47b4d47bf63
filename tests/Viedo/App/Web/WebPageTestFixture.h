#pragma once
// The fixture of the in-app web page tests: the router fixture with the
// scripted web engine, the app's web site at https://www.quavel.test, a few
// of its pages and one of another site, and the debug log captured.
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

#include "../RouterTestFixture.h"
#include "App/Web/ZUVWebViewController.h"
#include "Log.h"
#include "ScriptedWeb.h"
#include "Settings.h"

class WebPageTestFixture : public RouterTestFixture {
protected:
    static constexpr const char* kSite = "https://www.quavel.test";
    static constexpr const char* kFirst = "https://www.quavel.test/app/first.html";
    static constexpr const char* kSecond = "https://www.quavel.test/app/second.html";
    static constexpr const char* kThird = "https://www.quavel.test/app/third.html";
    static constexpr const char* kOther = "https://elsewhere.example/landing.html";

    void SetUp() override {
        RouterTestFixture::SetUp();
        web = ScriptedWeb::install();
        web->addPage(kFirst, ScriptedPage::titled("First"));
        web->addPage(kSecond, ScriptedPage::titled("Second"));
        web->addPage(kThird, ScriptedPage::titled("Third"));
        web->addPage(kOther, ScriptedPage::titled("Elsewhere"));
        web->addPage("https://www.quavel.test/app/vip/vip.html", ScriptedPage::titled("会员等级"));
        setSetting(SettingsKey::webSiteBase, kSite);
        Log::removeConsoleOutput();
        Log::setLevel(LogLevel::Verbose);
        Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    }

    // A page opened the way openers do it, pushed, its load finished.
    std::shared_ptr<ZUVWebViewController> openPage(const std::string& address, const std::string& title = "",
                                                   std::shared_ptr<ZUVPersonInfo> person = nullptr) {
        auto page = ZUVWebViewController::create();
        if (!title.empty()) page->setTitle(title);
        page->setUserInfo(std::move(person));
        page->loadUrl(NSURL::URLWithString(address));
        navigation->pushViewController(page, true);
        advance(2);
        return page;
    }

    static ScriptedWebEngine& engineOf(const std::shared_ptr<ZUVWebViewController>& page) {
        return ScriptedWeb::engineOf(page->wkWebView());
    }

    std::string loggedText() {
        Log::flush();
        return log.str();
    }

    std::shared_ptr<ScriptedWeb> web;
    std::ostringstream log;
};
