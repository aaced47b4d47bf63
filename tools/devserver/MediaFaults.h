#pragma once
// A development switch that makes single videos' files misbehave, so a
// downloader's harder paths can be met by hand: one answers 200 with the
// whole file whatever "Range" asks, one answers 404, one is sent slowly
// (about 1 MiB/s). Read from the setting "developmentDownloadFaults":
//
//   {"ignoreRange": 3010, "notFound": 3011, "slow": 3012}
//
// A missing or unreadable entry names no video.
#include <cstddef>
#include <cstdint>

#include "Json.h"

struct MediaFaults {
    static constexpr const char* kSettingsKey = "developmentDownloadFaults";
    static constexpr std::size_t kSlowBytesPerSecond = 1024 * 1024;

    int64_t ignoreRange = 0;
    int64_t notFound = 0;
    int64_t slow = 0;

    static MediaFaults fromSettings(const Json& setting);
};
