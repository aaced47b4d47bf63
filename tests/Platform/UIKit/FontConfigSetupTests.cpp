/*
 * Checks that a font set-up built by FontConfigSetup finds the faces of a font file, both with a
 * cache folder it can write to and without one. Each test owns the FcConfig it gets and destroys
 * it after reading the counts.
 */
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>

#include "FontConfigSetup.h"
#include "PangoTextEngine.h"
#include "UIKitTest.h"

namespace {

class FontConfigSetupTest : public UIKitTest {};

// Looks at the folder's direct entries only, and throws if the folder does not exist.
int cacheFilesIn(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".cache-") != std::string::npos) ++count;
    }
    return count;
}

int applicationFonts(FcConfig* config) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    // The font set may be null when there are no application fonts; it belongs to the config and
    // is not freed here.
    return fonts ? fonts->nfont : 0;
}

TEST_F(FontConfigSetupTest, KeepsItsScanOfTheFontFilesInTheCacheFolder) {
    std::string folder = sandboxHome() + "/Library/Caches/fontconfig";
    FcConfig* config = FontConfigSetup::createConfig({PangoTextEngine::kRegularFontFile}, folder);
    ASSERT_TRUE(config);
    int fonts = applicationFonts(config);
    EXPECT_GT(fonts, 0) << "the file's faces";
    FcConfigDestroy(config);
    EXPECT_EQ(cacheFilesIn(folder), 1);

    // The next set-up reads the scan and finds the same faces.
    config = FontConfigSetup::createConfig({PangoTextEngine::kRegularFontFile}, folder);
    ASSERT_TRUE(config);
    EXPECT_EQ(applicationFonts(config), fonts);
    FcConfigDestroy(config);
    EXPECT_EQ(cacheFilesIn(folder), 1);
}

TEST_F(FontConfigSetupTest, WithoutAUsableFolderScansTheFilesDirectly) {
    // A plain file stands where the parent folder should be, so no cache folder can be made below
    // it.
    std::string blocked = writeFile("not-a-folder", {1});
    FcConfig* config = FontConfigSetup::createConfig({PangoTextEngine::kRegularFontFile}, blocked + "/fontconfig");
    ASSERT_TRUE(config);
    EXPECT_GT(applicationFonts(config), 0);
    FcConfigDestroy(config);
}

}  // namespace
