/*
 * Checks the text table that lists pictures to draw, and the helpers that find picture names in
 * source text and in file names. Each table test hands parseArtTable a whole table as one string
 * and reads back two lists, the rows that parsed and the errors of those that did not. A faulty
 * row costs just itself, so the tests look at both lists together. The name tests work on strings
 * alone and need no files on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ArtTable.h"
#include "ImageNames.h"

namespace {

using StandInArt::ArtKind;
using StandInArt::parseArtTable;

TEST(StandInArtTableTest, ReadsARowOfEachKindWithItsOptions) {
    // The comment line, the blank line, the doubled spaces and the trailing remark must give
    // neither a row nor an error, so these seven lines of text make five rows.
    const auto table = parseArtTable(
        "# comment\n"
        "Player/videolike_sel@2x  20x20  icon  favorite  E6453C  pad=1  # red heart\n"
        "\n"
        "Ads/tuiguang@2x 24x14 pill 推广 FFFFFF ground=00000080\n"
        "Launch/launch_640x960 640x960 photo - FFFFFF glyph=movie text=700-800.5\n"
        "Home/icon_hot@3x 13.5x16 icon whatshot E6453C\n"
        "Live/icon_live_corner@2x 46x46 ring 3.5 E6453C\n");
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_EQ(table.rows.size(), 5u);
    const auto& icon = table.rows[0];
    EXPECT_EQ(icon.name, "videolike_sel");
    EXPECT_EQ(icon.kind, ArtKind::Icon);
    EXPECT_EQ(icon.subject, "favorite");
    // Six digits mean an opaque colour, so E6453C gains FF as its alpha. Eight digits bring their
    // own, as the pill's ground 00000080 does.
    EXPECT_EQ(icon.colour, 0xE6453CFFu);
    EXPECT_DOUBLE_EQ(icon.padding, 1);
    EXPECT_EQ(icon.pixelWidth(), 40);
    EXPECT_EQ(icon.line, 2);
    const auto& pill = table.rows[1];
    EXPECT_EQ(pill.subject, "推广");
    EXPECT_EQ(pill.ground, 0x00000080u);
    const auto& photo = table.rows[2];
    EXPECT_EQ(photo.name, "launch_640x960");
    EXPECT_EQ(photo.scale, 1);
    // A dash stands for no subject. A photo may have none, while an icon with a dash is refused in
    // the next test.
    EXPECT_TRUE(photo.subject.empty());
    EXPECT_EQ(photo.glyph, "movie");
    ASSERT_TRUE(photo.textBand);
    EXPECT_EQ(*photo.textBand, std::make_pair(700.0, 800.5));
    EXPECT_FALSE(table.rows[0].textBand);
    EXPECT_EQ(photo.pixelHeight(), 960);
    EXPECT_EQ(table.rows[3].scale, 3);
    // 13.5 points at scale 3 are 40.5 pixels, which round up to 41.
    EXPECT_EQ(table.rows[3].pixelWidth(), 41);
    EXPECT_EQ(table.rows[4].kind, ArtKind::Ring);
    // For a ring the subject column carries the ring's width instead of a name.
    EXPECT_DOUBLE_EQ(table.rows[4].ringWidth, 3.5);
}

TEST(StandInArtTableTest, NamesTheLineOfEveryFaultyRowAndLeavesItOut) {
    // Each pair is a row with one fault and a piece of the message it must cause. Several sit
    // right at a limit of the 20x20 picture: pad=10 on both sides leaves 20 - 2 * 10 = 0, a ring
    // 10 wide closes at the centre, and a text band ending at 21 runs past the height.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A/a@2x 20x20 icon favorite", "needs a path"},
        {"A/a@2x 20 icon favorite 000000", "bad size"},
        {"A/a@2x 0x20 icon favorite 000000", "bad size"},
        {"A/a@2x 20x20x icon favorite 000000", "bad size"},
        {"A/a@2x 99999x20 icon favorite 000000", "bad size"},
        {"A/a@2x 20x20 sticker favorite 000000", "unknown kind"},
        {"A/a@2x 20x20 icon favorite red", "bad colour"},
        {"A/a@2x 20x20 icon favorite 12345", "bad colour"},
        {"A/a@2x 20x20 icon - 000000", "needs a subject"},
        {"A/a@2x 20x20 pill 广告 FFFFFF", "needs ground"},
        {"A/a@2x 20x20 icon favorite 000000 ground=blue", "bad colour"},
        {"A/a@2x 20x20 icon favorite 000000 pad=10", "leaves no room"},
        {"A/a@2x 20x20 icon favorite 000000 pad=x", "bad padding"},
        {"A/a@2x 20x20 icon favorite 000000 shadow=1", "unknown option"},
        {"A/a@2x 20x20 photo - FFFFFF text=5", "bad text band"},
        {"A/a@2x 20x20 photo - FFFFFF text=10-5", "bad text band"},
        {"A/a@2x 20x20 photo - FFFFFF text=5-21", "bad text band"},
        {"A/a@2x 20x20 photo - FFFFFF text=-5-10", "bad text band"},
        {"A/a@2x 20x20 photo - FFFFFF text=5x-10", "bad text band"},
        {"A/a@2x 20x20 icon favorite 000000 text=5-10", "only a photo"},
        {"A/a@2x 20x20 rays 0 FFD54F", "rays need their frame"},
        {"A/a@2x 20x20 rays 12 FFD54F", "rays need their frame"},
        {"A/a@2x 20x20 ring 10 E6453C", "a ring needs its width"},
        {"A/a@2x 20x20 ring 3pt E6453C", "a ring needs its width"},
        {"A/a@2x 20x20 ring 0 E6453C", "a ring needs its width"},
        {"../a@2x 20x20 icon favorite 000000", "bad picture path"},
        {"/a@2x 20x20 icon favorite 000000", "bad picture path"},
    };
    for (const auto& [row, fault] : cases) {
        const auto table = parseArtTable("Good/ok@2x 10x10 icon add 000000\n" + row + "\n");
        ASSERT_EQ(table.errors.size(), 1u) << row;
        // rfind with position 0 can match just at the start, so this asks for the line number as a
        // prefix.
        EXPECT_EQ(table.errors[0].rfind("2: ", 0), 0u) << table.errors[0];
        EXPECT_NE(table.errors[0].find(fault), std::string::npos) << row << " -> " << table.errors[0];
        EXPECT_EQ(table.rows.size(), 1u) << row;
    }
}

TEST(StandInArtTableTest, APictureDrawnTwiceIsAFaultButAnotherScaleIsNot) {
    // A picture is known by its name and scale without its folder: B/add@2x clashes with A/add@2x
    // in spite of its other size, while A/add@3x is a picture of its own. The first row stays and
    // the second is dropped, leaving two.
    const auto table = parseArtTable(
        "A/add@2x 10x10 icon add 000000\n"
        "B/add@2x 12x12 icon add 000000\n"
        "A/add@3x 10x10 icon add 000000\n");
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_NE(table.errors[0].find("2: add is drawn already on line 1"), std::string::npos) << table.errors[0];
    EXPECT_EQ(table.rows.size(), 2u);
}

TEST(StandInArtTableTest, FindsTheNamesTheSourcesPassToTheImageCalls) {
    // The cpp delimiter is needed because the text itself holds a closing parenthesis followed by
    // a quote, which would end a plain raw string. That same parenthesis inside a string must not
    // be taken for the end of the image call.
    const std::string source = R"cpp(
constexpr const char* kTickImage = "tick_mark";
constexpr const char* kTabImages[] = {"tab_one", "tab_two"};
constexpr const char* kUnusedImage = "never_loaded";
void f(bool on, int level) {
    view->setImage(UIImage::imageNamed("plain_name"));
    view->setImage(UIImage::imageNamed(on ? "on_name" : "off_name"));
    view->setImage(UIImage::imageNamed(kTickImage));
    view->setImage(UIImage::imageNamed(kTabImages[level]));
    view->setImage(UIImage::imageNamed("icon_VIP" + std::to_string(level)));
    view->setImage(UIImage::imageNamed(std::string("tail_") + "part"));
    UIImage::imageNamedWhenReady("launch_750x1334", [](const UIImagePtr&) { return ")"; });
    label->setText("not_an_image");
}
)cpp";
    const auto names = StandInArt::imageNamesInSource(source);
    // Both branches of a conditional count, and so does each element of an indexed array, since
    // the index is known only at run time. Names joined from pieces are left out, as are a
    // constant no image call uses and a string passed to another call.
    const std::set<std::string> expected = {"plain_name", "on_name", "off_name",       "tick_mark",
                                            "tab_one",    "tab_two", "launch_750x1334"};
    EXPECT_EQ(names, expected);
}

TEST(StandInArtTableTest, ReadsImageNamesAndScalesFromFileNames) {
    EXPECT_EQ(StandInArt::imageBaseName("videolike_nor@2x.png"), "videolike_nor");
    EXPECT_EQ(StandInArt::imageFileScale("videolike_nor@2x.png"), 2);
    EXPECT_EQ(StandInArt::imageBaseName("launch_640x960.png"), "launch_640x960");
    EXPECT_EQ(StandInArt::imageFileScale("launch_640x960.png"), 1);
    // The scale mark and the extension are cut off and nothing else, so the underscore before the
    // mark stays part of the name.
    EXPECT_EQ(StandInArt::imageBaseName("xia_zai_ti_shi_@3x.png"), "xia_zai_ti_shi_");
    EXPECT_EQ(StandInArt::imageFileScale("xia_zai_ti_shi_@3x.png"), 3);
}

}  // namespace
