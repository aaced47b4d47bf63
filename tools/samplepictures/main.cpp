// quavel_samplepictures: draws the stand-in pictures the build needs (see
// SamplePictures.h) into a folder.
//
//   quavel_samplepictures server COUNT FOLDER
//       the local server's: category-1.png .. category-COUNT.png (120 x 120,
//       one emblem each), category-live.png (the live area's), prize.png
//       (240 x 240) and background-1.png .. background-8.png (750 x 560,
//       people's centres)
//   quavel_samplepictures bundle FOLDER
//       the app's, at two pixels a point, in the bundle's subfolders:
//       Interest/customgender_{man,woman}_{selected,unselected}@2x.png,
//       Feed/list_level_{1,2,3}@2x.png, SnatchTreasure/icon_win_popback@2x.png
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SamplePictures.h"

namespace {

constexpr int kCategorySide = 120;
constexpr int kPrizeSide = 240;
constexpr int kGenderSide = 148;
constexpr int kRibbonWidth = 60;
constexpr int kRibbonHeight = 82;
constexpr int kCardWidth = 580;
constexpr int kCardHeight = 700;
// The centre's header at two pixels a point.
constexpr int kBackgroundWidth = 750;
constexpr int kBackgroundHeight = 560;
constexpr int kMostCategories = 1000;

int usage() {
    std::fprintf(stderr,
                 "usage: quavel_samplepictures server COUNT FOLDER\n"
                 "       quavel_samplepictures bundle FOLDER\n");
    return 2;
}

// Writes one picture into `folder` (made when missing); false, with a
// message, when that fails.
template <typename Draw>
bool write(const std::string& folder, const std::string& name, int width, int height, Draw draw) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/" + name;
    if (SamplePictures::writePNG(path, width, height, draw)) return true;
    std::fprintf(stderr, "quavel_samplepictures: cannot write %s\n", path.c_str());
    return false;
}

bool drawServerPictures(int categories, const std::string& folder) {
    for (int index = 0; index < categories; ++index) {
        bool ok = write(folder, "category-" + std::to_string(index + 1) + ".png", kCategorySide, kCategorySide,
                        [&](cairo_t* cr, double side, double) { SamplePictures::drawEmblem(cr, side, index); });
        if (!ok) return false;
    }
    bool ok = write(folder, "category-live.png", kCategorySide, kCategorySide,
                    [](cairo_t* cr, double side, double) { SamplePictures::drawLiveEmblem(cr, side); });
    if (!ok) return false;
    for (int index = 1; index <= SamplePictures::kProfileBackgrounds; ++index) {
        // Seeds far apart on the colour wheel, so neighbours differ.
        const auto seed = static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull;
        bool ok = write(folder, "background-" + std::to_string(index) + ".png", kBackgroundWidth, kBackgroundHeight,
                        [&](cairo_t* cr, double width, double height) {
                            SamplePictures::drawLandscape(cr, static_cast<int>(width), static_cast<int>(height), seed);
                        });
        if (!ok) return false;
    }
    return write(folder, "prize.png", kPrizeSide, kPrizeSide,
                 [](cairo_t* cr, double side, double) { SamplePictures::drawPrize(cr, side); });
}

bool drawBundlePictures(const std::string& folder) {
    for (bool woman : {false, true}) {
        for (bool picked : {false, true}) {
            std::string name = std::string("customgender_") + (woman ? "woman" : "man") +
                               (picked ? "_selected" : "_unselected") + "@2x.png";
            bool ok = write(folder + "/Interest", name, kGenderSide, kGenderSide, [&](cairo_t* cr, double side, double) {
                SamplePictures::drawGenderChoice(cr, side, woman, picked);
            });
            if (!ok) return false;
        }
    }
    for (int place = 1; place <= 3; ++place) {
        bool ok = write(folder + "/Feed", "list_level_" + std::to_string(place) + "@2x.png", kRibbonWidth,
                        kRibbonHeight, [&](cairo_t* cr, double width, double height) {
                            SamplePictures::drawRankRibbon(cr, width, height, place);
                        });
        if (!ok) return false;
    }
    return write(folder + "/SnatchTreasure", "icon_win_popback@2x.png", kCardWidth, kCardHeight,
                 [](cairo_t* cr, double width, double height) { SamplePictures::drawPrizeCard(cr, width, height); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    int status = 0;
    if (kind == "server" && argc == 4) {
        const int count = std::atoi(argv[2]);
        if (count < 1 || count > kMostCategories) return usage();
        status = drawServerPictures(count, argv[3]) ? 0 : 1;
    } else if (kind == "bundle" && argc == 3) {
        status = drawBundlePictures(argv[2]) ? 0 : 1;
    } else {
        return usage();
    }
    // The text's fonts came through fontconfig: hand back what the two
    // libraries keep, so a sanitizer build of the program ends clean.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
