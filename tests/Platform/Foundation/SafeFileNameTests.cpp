// Names from outside made safe for our folders, and the suggested name of a
// reply that is made from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuavelTest.h"
#include "SafeFileName.h"
#include "URLResponse.h"

namespace {

using namespace std::string_literals;
using SafeFileNameTest = QuavelTest;

TEST_F(SafeFileNameTest, OnlyAVisibleLastComponentWithoutControlCharactersRemains) {
    struct Case {
        std::string name;
        std::string safe;
    };
    const std::string longName = std::string(254, 'a') + "歌.mp3";  // the cut falls inside 歌
    const std::vector<Case> cases{
        {"blue.zip", "blue.zip"},
        {"歌 一.mp3", "歌 一.mp3"},
        {"../../escape.txt", "escape.txt"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\Keychain.json", "Keychain.json"},
        {"folder/", ""},
        {".", ""},
        {"..", ""},
        {"....", ""},
        {".Keychain.json.tmp-Ab12Cd", "Keychain.json.tmp-Ab12Cd"},
        {"re\x01po\x7Frt\n.txt\r", "report.txt"},
        {"a\0b.txt"s, "ab.txt"},
        {"\t", ""},
        {longName, std::string(254, 'a')},
        {"URLCache.sqlite", "URLCache.sqlite"},  // a plain name: the folder it goes to keeps it apart
    };
    for (const auto& c : cases) EXPECT_EQ(safeFileName(c.name), c.safe) << c.name;
}

TEST_F(SafeFileNameTest, TheSuggestedNameFallsBackFromTheHeaderToTheURLToUnknown) {
    struct Case {
        std::string disposition;
        std::string url;
        std::string suggested;
    };
    const std::vector<Case> cases{
        {R"(attachment; filename="../../blue.zip")", "https://h/static/skin/x", "blue.zip"},
        {"attachment; filename=..", "https://h/static/skin/spring", "spring"},
        {"", "https://h/music/%2E%2E", "Unknown"},
        {"", "https://h/", "Unknown"},
        {R"(attachment; filename=".profile")", "https://h/x", "profile"},
    };
    for (const auto& c : cases) {
        URLResponse response;
        response.url = *NSURL::URLWithString(c.url);
        if (!c.disposition.empty()) response.headers.set("Content-Disposition", c.disposition);
        EXPECT_EQ(response.suggestedFilename(), c.suggested) << c.disposition << " " << c.url;
    }
}

}  // namespace
