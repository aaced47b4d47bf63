#pragma once
// Whether a screen draws its own navigation bar. A screen that answers yes
// has the platform bar hidden while it is on top. Controllers that do not
// adopt this answer no (see UIViewController+ZUVControllerBarExtend.h).
class ZUVControllerBarProtocol {
public:
    virtual ~ZUVControllerBarProtocol() = default;
    virtual bool customNavigationBar() const = 0;
};
