#include "UI/Viedo/ZUVFetchVideoViewController.h"

void ZUVFetchVideoViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->addLeftBackAction("closeAction");
    addZUVNavigationBar();
}

bool ZUVFetchVideoViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFetchVideoViewController> actions{
        {"closeAction", &ZUVFetchVideoViewController::closeAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVFetchVideoViewController::closeAction() { dismissViewControllerAnimated(true, nullptr); }
