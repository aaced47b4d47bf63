/*
 * Opens links to the app's own site as a pushed web page, or keeps them in pending_ until
 * openPendingLink() finds a navigation controller.
 */
#include "App/Web/ZUVSiteLinks.h"

#include "App/Router/ZUVJumpTool.h"
#include "App/Web/ZUVWebBridge.h"
#include "App/Web/ZUVWebViewController.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "UINavigationController.h"

std::shared_ptr<ZUVSiteLinks> ZUVSiteLinks::shared() { return SingletonRegistry::shared<ZUVSiteLinks>(); }

bool ZUVSiteLinks::openLink(const NSURL& url) {
    if (!ZUVWebBridge::isOwnSite(url, Settings::sharedSettings()->secret(SettingsKey::webSiteBase))) return false;
    // There is one slot: a later link that cannot open yet replaces the waiting one.
    if (!open(url)) pending_ = url;
    return true;
}

void ZUVSiteLinks::openPendingLink() {
    if (!pending_) return;
    NSURL url = *pending_;
    // Emptied first, so a link that opens is not opened twice.
    pending_.reset();
    if (!open(url)) pending_ = url;
}

bool ZUVSiteLinks::open(const NSURL& url) {
    auto navigation = ZUVJumpTool::getCurrentNaviVc();
    if (!navigation) return false;
    auto page = ZUVWebViewController::create();
    page->loadUrl(url);
    navigation->pushViewController(page, true);
    return true;
}
