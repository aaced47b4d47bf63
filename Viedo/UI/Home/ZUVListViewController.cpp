#include "UI/Home/ZUVListViewController.h"

#include "Log.h"

void ZUVListViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar();
}

void ZUVListViewController::eventForTapTabbarController() { Log::debug("lists tab selected"); }

void ZUVListViewController::changeToolBarAgainSelect() { Log::debug("lists tab tapped again"); }
