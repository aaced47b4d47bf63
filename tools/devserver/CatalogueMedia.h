#pragma once
// The catalogue's media made by the sample-media library: one file per
// sample clip, written into a cache folder the first time a video of that
// clip is asked for (and kept there for later runs), and the covers, stills
// of a clip at a video's own moment, decoded when first asked for and kept
// in memory as JPEG. Safe from any thread; a clip is made once even when
// several requests want it at the same time.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Catalogue.h"
#include "SampleMedia.h"

class CatalogueMedia {
public:
    // Fast settings: a low frame rate, a key frame every second (players
    // seek well), sound kept.
    static constexpr int kFramesPerSecond = 24;

    explicit CatalogueMedia(std::string folder) : folder_(std::move(folder)) {}

    static SampleMediaOptions optionsFor(const SampleClip& clip);

    // The clip's file; empty (and logged) when it cannot be made.
    std::string clipFile(const SampleClip& clip);
    // The file of a clip given by its options (songs); empty (and logged)
    // when it cannot be made.
    std::string soundFile(const SampleMediaOptions& options);
    // A JPEG of the clip's picture at `second`; null when it cannot be made.
    std::shared_ptr<const std::vector<std::uint8_t>> still(const SampleClip& clip, double second);

private:
    std::string folder_;
    std::mutex makingMutex_;  // held while a clip is written
    std::mutex stillsMutex_;
    std::map<std::pair<std::string, int64_t>, std::shared_ptr<const std::vector<std::uint8_t>>> stills_;
};
