#pragma once
// Whether the guide video opens before the first screen. Until the guide
// video is built it never does.
class ZUVGuidePage {
public:
    static bool showAppGuidePage();
};
