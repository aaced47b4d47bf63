#pragma once
// Told by the delivery-address form after the address was saved.
class ZUVAddAddressControllerDelegate {
public:
    virtual ~ZUVAddAddressControllerDelegate() = default;
    virtual void addressVcChangeAddressSuccess() = 0;
};
