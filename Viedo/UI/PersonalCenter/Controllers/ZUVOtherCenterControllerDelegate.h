#pragma once

// Told after each successful follow (true) or unfollow (false) made on
// another user's centre.
class ZUVOtherCenterControllerDelegate {
public:
    virtual ~ZUVOtherCenterControllerDelegate() = default;
    virtual void userRelationChangeIsFollow(bool isFollow) = 0;
};
