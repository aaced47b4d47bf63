#pragma once
// What the play mask asks of the play screen during a purchase. Both
// default to doing nothing, as for a screen that does not answer them.
class ZUVPlayViedoMaskViewDelegate {
public:
    virtual ~ZUVPlayViedoMaskViewDelegate() = default;

    // The paying overlay came up (YES) or went away (NO).
    virtual void payingViewEventAppear(bool) {}
    // The user confirmed: send the purchase now, then answer the mask with
    // one of its payingViewEvent... calls.
    virtual void payingViewEventBeginLoad() {}
};
