#include <string>

#include "NSFileManager.h"
#include "PropertyList.h"
#include "QuavelTest.h"
#include "Sandbox.h"

using PropertyListTest = QuavelTest;

TEST_F(PropertyListTest, NestedValuesRoundTripInBothFormats) {
    Json value = {
        {"text", "猫 and 😀 <&>"},
        {"empty", ""},
        {"negative", -42},
        {"big", 201610181200},
        {"real", 0.5597015023231506},
        {"yes", true},
        {"no", false},
        {"list", Json::array({1, "two", Json::array(), Json::object()})},
        {"nested", {{"title_position", "{2, -3}"}, {"colors", Json::array({"#FF0000"})}}},
    };
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        auto bytes = PropertyList::serialize(value, format);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->rfind(format == PropertyList::Format::XML ? "<?xml" : "bplist00", 0), 0u);
        EXPECT_EQ(PropertyList::parse(*bytes), value);
    }
}

TEST_F(PropertyListTest, AnArrayOfNumbersIsWrittenToAFileAndReadBack) {
    std::string path = Sandbox::documentsPath() + "/blist";
    Json blacklist = Json::array({101, 2020, 3});
    ASSERT_TRUE(PropertyList::writeFile(path, blacklist));
    EXPECT_EQ(PropertyList::readFile(path), blacklist);
    ASSERT_TRUE(PropertyList::writeFile(path, Json::array({7}), PropertyList::Format::Binary));
    EXPECT_EQ(PropertyList::readFile(path), Json::array({7}));
    EXPECT_FALSE(PropertyList::readFile(path + ".missing"));

    // JSON null has no property-list form: nothing is written.
    EXPECT_FALSE(PropertyList::serialize(Json::array({1, nullptr})));
    EXPECT_FALSE(PropertyList::writeFile(path, {{"a", nullptr}}));
    EXPECT_EQ(PropertyList::readFile(path), Json::array({7}));
}

TEST_F(PropertyListTest, DatesDataAndKeyedReferencesReadAsJson) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>when</key><date>2016-06-15T04:00:00Z</date>
  <key>bytes</key><data>AAEC/w==</data>
  <key>size</key><real>12.5</real>
  <key>count</key><integer>-7</integer>
</dict>
</plist>)";
    auto value = PropertyList::parse(xml);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["when"], 1465963200.0);
    EXPECT_EQ((*value)["bytes"], "AAEC/w==");
    EXPECT_EQ((*value)["size"], 12.5);
    EXPECT_EQ((*value)["count"], -7);
}

TEST_F(PropertyListTest, MalformedInputIsRejected) {
    auto binary = PropertyList::serialize(Json::array({1, "two", 3.0}), PropertyList::Format::Binary);
    ASSERT_TRUE(binary);
    const std::string cases[] = {
        "",
        "hello",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>b</stri",
        "<plist><array><integer>1</integer>",
        "bplist00",
        binary->substr(0, binary->size() - 10),
    };
    for (const auto& bytes : cases) EXPECT_FALSE(PropertyList::parse(bytes)) << bytes;
}
