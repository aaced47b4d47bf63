#pragma once
// The interest page's whole-page row when the categories could not be
// loaded (or none came): the network-failed placeholder with its retry
// button, which the page wires to loading again.
#include <memory>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Base/ZUVHolderView.h"

class ZUVCustomInterestFailedCell : public ZUVBaseCollectionCell {
public:
    bool initWithFrame(CGRect frame) override;

    // The height of an onboarding page: the screen less the top bar, the
    // two bottom buttons and the gap above the start button.
    static double heightCell();

    std::shared_ptr<ZUVHolderView> loadFailedView;
};
