#pragma once
// One list request at a time: a reload asked for while one is out (a
// successful join's notice during a load, say) runs once after it, however
// many were asked for.
class ZUVSnatchReloadGate {
public:
    // Whether the caller may send now; otherwise the reload is kept.
    bool begin() {
        if (inFlight_) {
            pending_ = true;
            return false;
        }
        inFlight_ = true;
        return true;
    }
    // Ends the request; answers whether a kept reload should go now.
    bool finish() {
        inFlight_ = false;
        const bool again = pending_;
        pending_ = false;
        return again;
    }
    bool inFlight() const { return inFlight_; }

private:
    bool inFlight_ = false;
    bool pending_ = false;
};
