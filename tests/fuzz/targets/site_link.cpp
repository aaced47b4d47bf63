// A link the app is opened with (its text): a page of the app's own web
// site over HTTPS opens in the in-app web page on the main navigation
// controller, at that very address, and any other link opens nothing. A
// link that comes during the launch waits for the main screen and then
// opens the same way.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "App/ViedoRegistration.h"
#include "App/Web/ZUVSiteLinks.h"
#include "App/Web/ZUVWebViewController.h"
#include "App/ZUVBaseNavigationController.h"
#include "FuzzAppWindow.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "NSRunLoop.h"
#include "NSURL.h"
#include "ScriptedWeb.h"
#include "Settings.h"
#include "UIApplication.h"
#include "UIViewController.h"

namespace {

constexpr const char* kSite = "https://www.quavel.test";

bool isSitePage(const NSURL& url) {
    std::string host = url.host();
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.isHTTPS() && host == "www.quavel.test" && (!url.port() || *url.port() == 443);
}

// The screen on top of the navigation controller shows the link when it is
// the site's, and the root stays alone otherwise.
void checkOpened(const NSURL& link, const UINavigationController& navigation) {
    const auto& stack = navigation.viewControllers();
    if (!isSitePage(link)) {
        FUZZ_CHECK(stack.size() == 1, "a link elsewhere opens a screen");
        return;
    }
    FUZZ_CHECK(stack.size() == 2, "a page of the site opens no screen, or more than one");
    auto page = std::dynamic_pointer_cast<ZUVWebViewController>(stack.back());
    FUZZ_CHECK(page && page->url() && page->url()->absoluteString() == link.absoluteString(),
               "a page of the site opens another address");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto link = NSURL::URLWithString(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!link) return 0;

    registerViedoClasses();
    ScriptedWeb::install();
    Settings::sharedSettings()->setOverride(SettingsKey::webSiteBase, kSite);
    {
        FuzzAppWindow app;
        auto application = UIApplication::sharedApplication();

        // While the app is open: the page opens at once.
        FUZZ_CHECK(app.delegate->openURLOptions(*application, *link, {}), "a link refused");
        NSRunLoop::mainRunLoop().advance(2);
        checkOpened(*link, *app.navigation);

        // During the launch: the page waits for the main screen.
        app.window->setRootViewController(UIViewController::create());
        FUZZ_CHECK(app.delegate->openURLSourceApplication(*application, *link, "", Value()), "a link refused");
        auto later = ZUVBaseNavigationController::createWithRootViewController(UIViewController::create());
        app.window->setRootViewController(later);
        ZUVSiteLinks::shared()->openPendingLink();
        NSRunLoop::mainRunLoop().advance(2);
        checkOpened(*link, *later);
    }
    FuzzEnvironment::finishInput();
    return 0;
}
