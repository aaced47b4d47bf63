/*
 * Checks the drawn pictures in the build folder against the art table, the committed images and
 * the names used in the sources. Most tests read the table, open each row's PNG with cairo and
 * sample its pixels for size, visibility, likeness or the shape of a ring. The last two call the
 * drawing code directly, to see that badge text fits and that art which cannot be drawn properly
 * is reported. Pictures have to be drawn by the build before the tests run.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ArtDrawing.h"
#include "ArtTable.h"
#include "IconFont.h"
#include "ImageNames.h"
#include "TestFiles.h"

// The stand-in art as the build drew it into the build folder, checked
// against its table and the sources.

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Parses the table anew for each caller. Faults in it come back in the errors member, and a file
// that cannot be opened reads as empty text, so callers check the errors or the number of rows
// before they rely on it.
StandInArt::ArtTable readTable() {
    std::ifstream file(repositoryPath("tools/standinart/StandInArt.table"));
    std::stringstream text;
    text << file.rdbuf();
    return StandInArt::parseArtTable(text.str());
}

std::string drawnFolder() { return buildPath("Resources/Images"); }
std::string committedFolder() { return repositoryPath("Resources/Images"); }

// Cairo hands back a surface even when the file is missing or broken and keeps the failure in its
// status. Callers therefore check the status before they touch size or pixels. The returned
// pointer owns the surface.
Surface readPNG(const std::string& path) {
    return Surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

// The alpha of pixel (x, y) of an ARGB32 surface.
int alphaAt(cairo_surface_t* surface, int x, int y) {
    // The stride is in bytes and may be larger than the width times four, so the row is found on
    // the byte pointer before the cast to 32-bit pixels. Alpha is in the top eight bits.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
    return static_cast<int>(row[x] >> 24);
}

// Gives the whole pixel with alpha on top. The colour channels are premultiplied, so they equal
// the drawn colour only where the pixel is opaque.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
}

TEST(StandInArtPicturesTest, EveryImageNameTheSourcesUseHasAPictureInTheBundle) {
    const auto pictures = StandInArt::bundleImageNames({committedFolder(), drawnFolder()});
    const auto used = StandInArt::imageNamesInSources({repositoryPath("Viedo"), repositoryPath("Platform")});
    // Without a lower bound, a scan that found nothing would let the loop below pass without
    // checking a name.
    ASSERT_GT(used.size(), 50u) << "the scan of the sources found too few names";
    for (const auto& [name, file] : used) EXPECT_TRUE(pictures.count(name)) << name << " (used in " << file << ")";
}

TEST(StandInArtPicturesTest, NoDrawnPictureIsHiddenByACommittedFileOfTheSameName) {
    const auto table = readTable();
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    const auto committed = StandInArt::bundleImageFiles({committedFolder()});
    for (const auto& row : table.rows) {
        const std::string file = std::filesystem::path(row.path).filename().string() + ".png";
        EXPECT_FALSE(committed.count(file)) << file << " is committed and drawn";
    }
}

TEST(StandInArtPicturesTest, EveryDrawnPictureHasItsSizeAndVisiblePixelsInsideItsBounds) {
    const auto table = readTable();
    ASSERT_GT(table.rows.size(), 50u);
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row.path);
        Surface picture = readPNG(drawnFolder() + "/" + row.path + ".png");
        ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
        const int width = cairo_image_surface_get_width(picture.get());
        const int height = cairo_image_surface_get_height(picture.get());
        EXPECT_EQ(width, row.pixelWidth());
        EXPECT_EQ(height, row.pixelHeight());
        int visible = 0, onBorder = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Faint pixels, up to a quarter of full alpha, count as empty, so soft edges do
                // not pass for content or for a touched border.
                const bool seen = alphaAt(picture.get(), x, y) > 64;
                visible += seen;
                onBorder += seen && (x == 0 || y == 0 || x == width - 1 || y == height - 1);
            }
        }
        // More than a twentieth of the area has to show; a 40 x 40 picture needs at least 81 such
        // pixels.
        EXPECT_GT(visible, width * height / 20) << "too little shows";
        // A glyph sits inside its picture: an edge it touches was cut off.
        if (row.kind == StandInArt::ArtKind::Icon && !row.ground) {
            EXPECT_EQ(onBorder, 0);
        }
    }
}

TEST(StandInArtPicturesTest, PhotographsAreNeverBlankAndNoTwoAreAlike) {
    const auto table = readTable();
    std::map<std::string, std::string> seen;  // pixels -> path
    for (const auto& row : table.rows) {
        if (row.kind != StandInArt::ArtKind::Photo) continue;
        SCOPED_TRACE(row.path);
        Surface picture = readPNG(drawnFolder() + "/" + row.path + ".png");
        ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
        const int width = cairo_image_surface_get_width(picture.get());
        const int height = cairo_image_surface_get_height(picture.get());
        std::set<uint32_t> colours;
        std::string sample;
        // Takes a coarse grid instead of every pixel: a height of 40 gives a step of 2 and so 20
        // rows. The lower bound of 1 matters for sides under 16, where the division gives 0 and
        // the loop would never end.
        for (int y = 0; y < height; y += std::max(1, height / 16)) {
            for (int x = 0; x < width; x += std::max(1, width / 16)) {
                colours.insert(pixelAt(picture.get(), x, y));
                // The mask drops alpha and the low four bits of each channel, so two pictures that
                // differ only by slight shades still count as alike: 0x12 and 0x1F both become
                // 0x10.
                sample += std::to_string(pixelAt(picture.get(), x, y) & 0xF0F0F0) + ",";
            }
        }
        EXPECT_GE(colours.size(), 6u) << "a blank picture";
        // emplace keeps the entry that is already there, so on a match the iterator names the
        // earlier picture for the message.
        auto [it, inserted] = seen.emplace(sample, row.path);
        EXPECT_TRUE(inserted) << "looks like " << it->second;
    }
    EXPECT_GE(seen.size(), 10u);
}

// A ring round an avatar lies under it: what shows is the part outside the
// avatar's circle, which must go all the way round.
TEST(StandInArtPicturesTest, RingsShowAllRoundTheAvatarsLaidOverThem) {
    // Sides and rises are in points, while the pixels read below are twice that, hence the factor
    // kScale on each of them.
    struct Case {
        const char* path;
        double avatarSide;  // points, centred on the ring...
        double avatarRise;  // ...or this far above its centre
    };
    const Case cases[] = {
        {"Live/icon_live_corner@2x", 40, 0},
        {"Live/icon_liveback_corner@2x", 40, 0},
        {"Reward/gold_bg_icon@2x", 60, 3},
        {"Reward/silver_bg_icon@2x", 60, 3},
        {"Reward/bronze_bg_icon@2x", 60, 3},
    };
    constexpr int kScale = 2;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        Surface picture = readPNG(drawnFolder() + "/" + test.path + ".png");
        ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
        const double side = cairo_image_surface_get_width(picture.get());
        const double centre = side / 2;
        // y grows downwards, so a rise is subtracted: 3 points put the avatar's centre 6 pixels
        // above the ring's.
        const double avatarCentreY = centre - test.avatarRise * kScale;
        const double avatarRadius = test.avatarSide / 2 * kScale;
        // Sixteen steps of 22.5 degrees make one full turn.
        for (int step = 0; step < 16; ++step) {
            const double angle = step * M_PI / 8;
            // 1.5 points inside the picture's edge, and outside the avatar.
            const double radius = centre - 1.5 * kScale;
            const double x = centre + radius * std::cos(angle), y = centre + radius * std::sin(angle);
            // Guards the test itself, since a point under the avatar would say nothing about what
            // shows. With a raised avatar the tightest point is the top, step 12, where the
            // distance is 6 pixels less than the radius.
            ASSERT_GT(std::hypot(x - centre, y - avatarCentreY), avatarRadius + 0.5 * kScale) << "angle " << step;
            EXPECT_GT(alphaAt(picture.get(), static_cast<int>(x), static_cast<int>(y)), 200) << "angle " << step;
        }
    }
}

TEST(StandInArtPicturesTest, ALevelBadgesTextFitsItsPillForLevelsOneToNinetyNine) {
    // The level badges' size: 30 x 14 points at two pixels a point.
    const double width = 60, height = 28;
    for (int level = 1; level <= 99; ++level) {
        const std::string text = "Lv" + std::to_string(level);
        const auto fitted = StandInArt::fitPillText(text, width, height, 2);
        ASSERT_TRUE(fitted) << text;
        // All sizes here are in pixels, so the smallest text size, given in points, is doubled.
        // The ink may be at most 60 - 14 = 46 pixels wide, which keeps it clear of the pill's
        // round ends.
        EXPECT_GE(fitted->fontSize, StandInArt::kSmallestPillText * 2) << text;
        EXPECT_LE(fitted->inkWidth, width - height / 2) << text;
        EXPECT_LE(fitted->inkHeight, height) << text;
        EXPECT_GT(fitted->inkWidth, 0) << text;
    }
    // The fit gives up with an empty result and does not shrink the text below the smallest size.
    EXPECT_FALSE(StandInArt::fitPillText("Lv99999999", width, height, 2)) << "a text far too long cannot fit";
}

TEST(StandInArtPicturesTest, AGlyphTheFontLacksAPillTooSmallOrArtOnTheTextBandIsAFaultNotABlankPicture) {
    const auto codepoints = StandInArt::loadIconCodepoints();
    ASSERT_TRUE(codepoints) << "the icon font package is not installed";
    EXPECT_EQ(codepoints->at("favorite"), U'\ue87d');
    // The rows are used by index below: 0 asks for an unknown glyph, 1 has too much text for its
    // pill, 2 is the good one, 3 and 4 have a text band that their glyph or caption would run
    // into.
    auto table = StandInArt::parseArtTable(
        "A/missing@2x 20x20 icon no_such_glyph 000000\n"
        "A/tiny@2x 8x4 pill 这是一段很长的文字 FFFFFF ground=000000\n"
        "A/fine@2x 20x20 icon favorite E6453C\n"
        "A/cramped@2x 40x40 photo - FFFFFF glyph=movie text=2-39\n"
        "A/captioned@2x 40x40 photo 标题 FFFFFF text=20-40\n");
    ASSERT_EQ(table.rows.size(), 5u);
    const std::string folder = std::filesystem::temp_directory_path() / "standinart-test";
    std::filesystem::create_directories(folder);
    // writeArt answers with a fault, or with nullopt when the picture was written. For the unknown
    // glyph no file may be left behind.
    EXPECT_NE(StandInArt::writeArt(folder + "/missing.png", table.rows[0], *codepoints), std::nullopt);
    EXPECT_NE(StandInArt::writeArt(folder + "/tiny.png", table.rows[1], *codepoints), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing.png"));
    // Neither the glyph nor the caption may go where the app puts its text.
    EXPECT_NE(StandInArt::writeArt(folder + "/cramped.png", table.rows[3], *codepoints), std::nullopt);
    EXPECT_NE(StandInArt::writeArt(folder + "/captioned.png", table.rows[4], *codepoints), std::nullopt);
    EXPECT_EQ(StandInArt::writeArt(folder + "/fine.png", table.rows[2], *codepoints), std::nullopt);
    Surface fine = readPNG(folder + "/fine.png");
    // 20 points at two pixels a point make 40 pixels, so (20, 20) below is the middle of the
    // picture.
    EXPECT_EQ(cairo_image_surface_get_width(fine.get()), 40);
    // The heart's middle shows in its colour.
    EXPECT_EQ(pixelAt(fine.get(), 20, 20) & 0xFFFFFF, 0xE6453Cu);
    std::filesystem::remove_all(folder);
}

}  // namespace
