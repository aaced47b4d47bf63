/*
 * Finds the protocol by a cast at run time, so callers can ask about controllers that do not
 * derive from the app's base screen.
 */
#include "Common/Base/UIViewController+ZUVControllerBarExtend.h"

#include "Common/Base/ZUVControllerBarProtocol.h"

namespace UIViewController_ZUVControllerBarExtend {

bool customNavigationBar(const UIViewController& controller) {
    auto adopter = dynamic_cast<const ZUVControllerBarProtocol*>(&controller);
    return adopter && adopter->customNavigationBar();
}

}  // namespace UIViewController_ZUVControllerBarExtend
