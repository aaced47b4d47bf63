#pragma once
// The own-bar question asked of any controller: what it answers when it
// adopts ZUVControllerBarProtocol, else no.
#include "UIViewController.h"

namespace UIViewController_ZUVControllerBarExtend {

bool customNavigationBar(const UIViewController& controller);

}  // namespace UIViewController_ZUVControllerBarExtend
