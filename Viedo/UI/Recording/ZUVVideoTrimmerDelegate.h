#pragma once
// Told the chosen range of the trimmer strip after every change.
class ZUVVideoTrimmerView;

class ZUVVideoTrimmerDelegate {
public:
    virtual ~ZUVVideoTrimmerDelegate() = default;
    // Start and end in seconds.
    virtual void didChangeLeftPosition(ZUVVideoTrimmerView& trimmerView, double startTime, double endTime) = 0;
};
