/*
 * Checks how PhotoLibraryIndex writes albums and assets as JSON text, reads them back, and tells a
 * media kind from a file name. Small helpers build JSON that is right except for the part under
 * test, and its dumped text goes to parse(). Two outcomes are kept apart: a bad entry costs only
 * itself, while a text that is no index at all is reported through the isIndex flag. Nothing here
 * touches the disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "Json.h"
#include "PhotoLibraryIndex.h"

namespace {

// An index with one good album and the asset entries given.
std::string indexWithAssets(const Json& assets) {
    Json root = {{"albums", Json::array({{{"id", "ALBUM-1"}, {"name", "Quavel视频"}, {"created", 10}}})},
                 {"assets", assets}};
    return root.dump();
}

// extra is merged last, so it can add a field or replace a default one: {{"created", "yesterday"}}
// turns the valid date into text and leaves the other three fields good.
Json asset(const std::string& id, const std::string& kind, const std::string& file, Json extra = Json::object()) {
    Json entry = {{"id", id}, {"kind", kind}, {"file", file}, {"created", 1465963200.5}};
    entry.update(extra);
    return entry;
}

TEST(PhotoLibraryIndexTest, WhatIsWrittenReadsBackTheSame) {
    PhotoLibraryContents contents;
    contents.albums = {{"ALBUM-1", "Quavel视频", 100}, {"ALBUM-2", "旅行", 200.25}};
    // The albums named by A-1 must stand in contents.albums too, since parse() drops references to
    // unknown ones. The fractions .5 and .25 are exact in binary, so EXPECT_EQ can compare the
    // doubles directly.
    contents.assets = {{"A-1", PhotoAssetKind::Video, "IMG_0001.MP4", 1465963200.5, {"ALBUM-1", "ALBUM-2"}},
                       {"A-2", PhotoAssetKind::Photo, "IMG_0002.JPG", 1465963300, {}}};
    bool isIndex = false;
    PhotoLibraryContents read = PhotoLibraryIndex::parse(PhotoLibraryIndex::serialise(contents), &isIndex);
    EXPECT_TRUE(isIndex);
    ASSERT_EQ(read.albums.size(), 2u);
    EXPECT_EQ(read.albums[1].name, "旅行");
    EXPECT_EQ(read.albums[1].creationDate, 200.25);
    ASSERT_EQ(read.assets.size(), 2u);
    EXPECT_EQ(read.assets[0].identifier, "A-1");
    EXPECT_EQ(read.assets[0].kind, PhotoAssetKind::Video);
    EXPECT_EQ(read.assets[0].file, "IMG_0001.MP4");
    EXPECT_EQ(read.assets[0].creationDate, 1465963200.5);
    EXPECT_EQ(read.assets[0].albums, (std::vector<std::string>{"ALBUM-1", "ALBUM-2"}));
    EXPECT_EQ(read.assets[1].kind, PhotoAssetKind::Photo);
}

TEST(PhotoLibraryIndexTest, UnknownFieldsAreIgnored) {
    Json root = {{"version", 7},
                 {"albums", Json::array({{{"id", "ALBUM-1"}, {"name", "a"}, {"created", 1}, {"colour", "red"}}})},
                 {"assets", Json::array({asset("A-1", "photo", "a.png", {{"rating", 5}, {"faces", {1, 2}}})})}};
    PhotoLibraryContents read = PhotoLibraryIndex::parse(root.dump());
    EXPECT_EQ(read.albums.size(), 1u);
    ASSERT_EQ(read.assets.size(), 1u);
    EXPECT_EQ(read.assets[0].file, "a.png");
}

TEST(PhotoLibraryIndexTest, BadEntriesAreDroppedAndTheRestKept) {
    struct Case {
        const char* what;
        Json entry;
    };
    // B-7 calls a video file a photo. B-12 differs from the file of A-1 only in the case of its
    // extension, so it is refused only if names are compared without regard to case.
    const Case dropped[] = {
        {"a file in the folder above", asset("B-1", "photo", "../secret.jpg")},
        {"an absolute path", asset("B-2", "photo", "/etc/passwd.jpg")},
        {"a file in a subfolder", asset("B-3", "photo", "Thumbnails/x.jpg")},
        {"a hidden file", asset("B-4", "photo", ".IMG.JPG.tmp-abc123.jpg")},
        {"the index itself", asset("B-5", "photo", "PhotoLibrary.json")},
        {"a file that is no media", asset("B-6", "photo", "notes.txt")},
        {"a kind its file contradicts", asset("B-7", "photo", "clip.mp4")},
        {"an unknown kind", asset("B-8", "audio", "song.mp4")},
        {"an identifier that could leave a folder", asset("../../B", "photo", "b.jpg")},
        {"an empty identifier", asset("", "photo", "c.jpg")},
        {"an identifier too long", asset(std::string(65, 'A'), "photo", "d.jpg")},
        {"a date that is text", asset("B-9", "photo", "e.jpg", {{"created", "yesterday"}})},
        {"no date", Json{{"id", "B-10"}, {"kind", "photo"}, {"file", "f.jpg"}}},
        {"a file that is a number", asset("B-11", "photo", "g.jpg", {{"file", 12}})},
        {"no object", Json("A-1")},
        {"a repeated identifier", asset("A-1", "photo", "other.jpg")},
        {"a repeated file in another case", asset("B-12", "video", "IMG_0001.mp4")},
    };
    for (const Case& bad : dropped) {
        // The bad entry stands between two good ones, so the test sees both that it is dropped and
        // that reading goes on after it. The two repeat cases clash with A-1 and IMG_0001.MP4
        // here; change them together.
        Json assets = Json::array({asset("A-1", "video", "IMG_0001.MP4"), bad.entry, asset("A-2", "photo", "b.png")});
        PhotoLibraryContents read = PhotoLibraryIndex::parse(indexWithAssets(assets));
        ASSERT_EQ(read.assets.size(), 2u) << bad.what;
        EXPECT_EQ(read.assets[0].identifier, "A-1") << bad.what;
        EXPECT_EQ(read.assets[1].identifier, "A-2") << bad.what;
    }
}

TEST(PhotoLibraryIndexTest, AlbumReferencesOnlyToKnownAlbumsOnce) {
    // Of the four references one stays: GONE names no album, 5 is no string and the second ALBUM-1
    // is a repeat. The asset itself is kept.
    Json assets = Json::array({asset("A-1", "photo", "a.jpg", {{"albums", {"ALBUM-1", "GONE", 5, "ALBUM-1"}}})});
    PhotoLibraryContents read = PhotoLibraryIndex::parse(indexWithAssets(assets));
    ASSERT_EQ(read.assets.size(), 1u);
    EXPECT_EQ(read.assets[0].albums, (std::vector<std::string>{"ALBUM-1"}));

    // One of these five survives, the first X. The second repeats its identifier, Y has an empty
    // name, Z has a line break in its name and W has a name of 256 characters.
    Json albums = Json::array({{{"id", "X"}, {"name", "one"}, {"created", 1}},
                               {{"id", "X"}, {"name", "again"}, {"created", 2}},
                               {{"id", "Y"}, {"name", ""}, {"created", 3}},
                               {{"id", "Z"}, {"name", "line\nbreak"}, {"created", 4}},
                               {{"id", "W"}, {"name", std::string(256, 'n')}, {"created", 5}}});
    read = PhotoLibraryIndex::parse(Json{{"albums", albums}}.dump());
    ASSERT_EQ(read.albums.size(), 1u);
    EXPECT_EQ(read.albums[0].name, "one");
}

TEST(PhotoLibraryIndexTest, TextsThatAreNoIndexGiveNothing) {
    std::string deep = std::string(PhotoLibraryIndex::kMaximumDepth + 1, '[') +
                       std::string(PhotoLibraryIndex::kMaximumDepth + 1, ']');
    for (const char* text : {"", "not json", "[1, 2]", "{\"assets\": ["}) {
        // Starts as true, so a false can only have been written by parse().
        bool isIndex = true;
        PhotoLibraryIndex::parse(text, &isIndex);
        EXPECT_FALSE(isIndex) << text;
    }
    bool isIndex = true;
    PhotoLibraryIndex::parse("{\"assets\": " + deep + "}", &isIndex);
    EXPECT_FALSE(isIndex) << "nested too deep";
    std::string huge = indexWithAssets(Json::array({asset("A-1", "photo", "a.jpg")}));
    // JSON allows blanks after the value, so the text stays valid and only its size, one byte over
    // the limit, can be the reason to refuse it.
    huge.resize(PhotoLibraryIndex::kMaximumFileBytes + 1, ' ');
    EXPECT_TRUE(PhotoLibraryIndex::parse(huge, &isIndex).assets.empty());
    EXPECT_FALSE(isIndex) << "too large";

    // An object without the lists is an index with nothing in it.
    PhotoLibraryIndex::parse("{\"assets\": {\"a\": 1}}", &isIndex);
    // The flag was false before this call, so parse() itself must have set it.
    EXPECT_TRUE(isIndex);
}

TEST(PhotoLibraryIndexTest, MediaKindsByExtensionInAnyCase) {
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("a.JPG"), PhotoAssetKind::Photo);
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("a.jpeg"), PhotoAssetKind::Photo);
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("a.Png"), PhotoAssetKind::Photo);
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("a.MOV"), PhotoAssetKind::Video);
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("a.m4v"), PhotoAssetKind::Video);
    // The last extension decides, and a name needs something before its dot: neither .jpg nor jpg
    // has a kind.
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("a.mp4.txt"), std::nullopt);
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile(".jpg"), std::nullopt);
    EXPECT_EQ(PhotoLibraryIndex::kindOfFile("jpg"), std::nullopt);
}

}  // namespace
