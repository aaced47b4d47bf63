/*
 * Exercises the conversion between Json and property lists in XML and binary form: round trips,
 * files, malformed bytes and limits on nesting. Small builders assemble binary lists byte by byte,
 * so that tests can feed the parser loops, embedded NULs and bytes that are no UTF-8. Their output
 * goes straight to PropertyList::parse, and where a reason is asked for, its text is checked along
 * with the refusal. The file tests work in the sandbox's documents folder.
 */
#include <spdlog/sinks/ostream_sink.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "JsonParsing.h"
#include "Log.h"
#include "NSFileManager.h"
#include "PropertyList.h"
#include "QuavelTest.h"
#include "Sandbox.h"
#include "TestFiles.h"

using PropertyListTest = QuavelTest;

TEST_F(PropertyListTest, NestedValuesRoundTripInBothFormats) {
    // The big number exceeds 32 bits and the emoji needs two UTF-16 units, so a narrower integer
    // or a cut surrogate pair would break the round trip.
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
        // rfind with position 0 can match at the very start and nowhere else, which makes it a
        // prefix test.
        EXPECT_EQ(bytes->rfind(format == PropertyList::Format::XML ? "<?xml" : "bplist00", 0), 0u);
        EXPECT_EQ(PropertyList::parse(*bytes), value);
    }
}

TEST_F(PropertyListTest, AnArrayOfNumbersIsWrittenToAFileAndReadBack) {
    std::string path = Sandbox::documentsPath() + "/blist";
    Json blacklist = Json::array({101, 2020, 3});
    ASSERT_TRUE(PropertyList::writeFile(path, blacklist));
    EXPECT_EQ(PropertyList::readFile(path), blacklist);
    // The second write replaces the list in the other format. readFile is told no format, so it
    // has to find it out from the bytes.
    ASSERT_TRUE(PropertyList::writeFile(path, Json::array({7}), PropertyList::Format::Binary));
    EXPECT_EQ(PropertyList::readFile(path), Json::array({7}));
    EXPECT_FALSE(PropertyList::readFile(path + ".missing"));

    // JSON null has no property-list form: nothing is written.
    EXPECT_FALSE(PropertyList::serialize(Json::array({1, nullptr})));
    EXPECT_FALSE(PropertyList::writeFile(path, {{"a", nullptr}}));
    // The earlier list is still there: a refused value neither empties nor replaces an existing
    // file.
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
    // A date reads as seconds since 1970, a plain number: 04:00 UTC on 15 June 2016 is 1465963200.
    EXPECT_EQ((*value)["when"], 1465963200.0);
    // Data keeps its base64 text, as JSON has no type for bytes.
    EXPECT_EQ((*value)["bytes"], "AAEC/w==");
    EXPECT_EQ((*value)["size"], 12.5);
    EXPECT_EQ((*value)["count"], -7);
}

TEST_F(PropertyListTest, MalformedInputIsRejected) {
    auto binary = PropertyList::serialize(Json::array({1, "two", 3.0}), PropertyList::Format::Binary);
    ASSERT_TRUE(binary);
    // The cases run from no bytes at all to lists cut short. The last one loses ten bytes of the
    // 32-byte trailer, without which the offset table can't be found.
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

using namespace std::string_literals;

namespace {

// Gives the low `width` bytes of the value, highest first: 0x1234 with width 2 is shifted by 8 and
// then by 0, giving 12 34. Higher bytes are dropped without notice, so the width must fit the
// value.
std::string bigEndian(uint64_t value, int width) {
    std::string bytes;
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
    return bytes;
}

// A binary property list of raw objects, object 0 at the top; offsets and
// references take `width` bytes.
std::string binaryPlist(const std::vector<std::string>& objects, int width = 1) {
    std::string bytes = "bplist00";
    std::string table;
    for (const auto& object : objects) {
        // The offset is taken before the object is appended and counts from the start of the file,
        // so object 0 is at 8, behind the signature. With width 1 an object must begin below byte
        // 256.
        table += bigEndian(bytes.size(), width);
        bytes += object;
    }
    uint64_t tableAt = bytes.size();
    // The trailer takes 32 bytes: six unused, one each for the width of offsets and of references,
    // then eight each for the object count, the top object's index and the table's position.
    bytes += table + std::string(6, '\0') + static_cast<char>(width) + static_cast<char>(width);
    return bytes + bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(tableAt, 8);
}

// The marker's low four bits hold the number of UTF-16 units, so 红色 gives 0x62 and four bytes. The
// text must stay below 15 units, since 15 announces a length stored separately.
std::string utf16Text(const std::u16string& text) {
    std::string object(1, static_cast<char>(0x60 | text.size()));
    for (char16_t unit : text) object += bigEndian(unit, 2);
    return object;
}

// The same limit of 14 applies here. The bytes go in unchecked, which lets a test place NUL or
// bytes above 0x7F in a text marked as ASCII.
std::string asciiText(const std::string& text) { return static_cast<char>(0x50 | text.size()) + text; }

// {key: value}, both texts.
std::string oneEntryDictionary(const std::string& key, const std::string& value) {
    // 0xD1 is a dictionary with one entry; 1 and 2 refer to the key and the value by their places
    // in the object list.
    return binaryPlist({"\xD1\x01\x02", key, value});
}

// Arrays inside arrays, `depth` of them.
std::string nestedBinaryArrays(int depth) {
    std::vector<std::string> objects;
    // 0xA1 is an array of one element, which refers to the next object; the empty array 0xA0 ends
    // the chain. Depth 3 gives an array referring to object 1, one referring to object 2, and the
    // empty one.
    for (int level = 0; level + 1 < depth; ++level) objects.push_back("\xA1" + bigEndian(level + 1, 4));
    objects.push_back("\xA0");
    // References need four bytes, because 100000 levels are more than two bytes can number.
    return binaryPlist(objects, 4);
}

std::string nestedXMLArrays(int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int level = 0; level < depth; ++level) text += "<array>";
    for (int level = 0; level < depth; ++level) text += "</array>";
    return text + "</plist>";
}

}  // namespace

TEST_F(PropertyListTest, TextsHoldingNulAreMalformedRatherThanAnAbortInsideTheLibrary) {
    // Unicode texts read as they are.
    EXPECT_EQ(PropertyList::parse(oneEntryDictionary(utf16Text(u"红色"), utf16Text(u"蓝"))), Json({{"红色", "蓝"}}));

    // The `s` suffix keeps an embedded NUL in the string; a plain literal would be cut off at it
    // on conversion.
    std::vector<std::pair<std::string, std::string>> cases{
        {"a UTF-16 key", oneEntryDictionary(utf16Text(u"ti\0tle"s), asciiText("ok"))},
        {"a UTF-16 text", oneEntryDictionary(asciiText("title"), utf16Text(u"红\0"s))},
        {"an ASCII text", oneEntryDictionary(asciiText("title"), asciiText("a\0b"s))},
        {"an XML text", "<plist version=\"1.0\"><string>a\0b</string></plist>"s},
    };
    for (auto& input : regressionInputs("plist")) {
        if (input.first.find("with-nul") != std::string::npos) cases.push_back(std::move(input));
    }
    // Four cases are built above, so at least three stored inputs must have been found; otherwise
    // the loop would pass without having tried them.
    ASSERT_GE(cases.size(), 7u);
    for (const auto& [name, bytes] : cases) {
        std::string reason;
        EXPECT_FALSE(PropertyList::parse(bytes, &reason)) << name;
        EXPECT_NE(reason.find("U+0000"), std::string::npos) << name << ": " << reason;
    }
}

TEST_F(PropertyListTest, BytesThatAreNoUTF8BecomeReplacementCharactersSoTheValueWritesBack) {
    // A binary list's ASCII texts may hold any byte; a JSON text must be UTF-8.
    auto value = PropertyList::parse(oneEntryDictionary(asciiText("ti\xB7tle"), asciiText("a\xFF\xFE" "b")));
    ASSERT_TRUE(value);
    // Each stray byte becomes a replacement character of its own, so FF FE gives two.
    EXPECT_EQ(*value, Json({{"ti\uFFFDtle", "a\uFFFD\uFFFDb"}}));
    EXPECT_NO_THROW(value->dump());
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        auto written = PropertyList::serialize(*value, format);
        ASSERT_TRUE(written);
        EXPECT_EQ(PropertyList::parse(*written), value);
    }
}

TEST_F(PropertyListTest, NestingIsBoundedInBothFormatsAndLoopsAreRefused) {
    const int limit = JsonParsing::kMaximumDepth;
    auto deepest = PropertyList::parse(nestedBinaryArrays(limit));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(PropertyList::parse(nestedXMLArrays(limit)));
    // A shared container counts once but at its full height.
    EXPECT_EQ(PropertyList::parse(binaryPlist({"\xA2\x01\x01", "\xA1\x02", "\xA0"})), Json::parse("[[[]], [[]]]"));

    // The two lists one level past the limit pin the bound exactly, and those of 100000 levels
    // would strain the stack of a parser that recursed without counting. Reference 0 in object 0
    // makes the loop; reference 5 points past a table of one entry.
    std::vector<std::pair<std::string, std::string>> cases{
        {"binary, one level too deep", nestedBinaryArrays(limit + 1)},
        {"binary, 100000 levels", nestedBinaryArrays(100000)},
        {"XML, one level too deep", nestedXMLArrays(limit + 1)},
        {"XML, 100000 levels", nestedXMLArrays(100000)},
        {"an array holding itself", binaryPlist({"\xA1\x00"s})},
        {"a reference past the table", binaryPlist({"\xA1\x05"})},
    };
    for (const auto& [name, bytes] : cases) {
        std::string reason;
        EXPECT_FALSE(PropertyList::parse(bytes, &reason)) << name;
        EXPECT_FALSE(reason.empty()) << name;
    }
}

TEST_F(PropertyListTest, AnUnreadableFileIsAbsentAndLoggedOnce) {
    std::ostringstream logged;
    // Log output goes to a string stream, so that the messages can be searched afterwards.
    Log::removeConsoleOutput();
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(logged));
    const std::string path = Sandbox::documentsPath() + "/skinconfig.plist";
    // The value is a single NUL unit, so the file exists and can be read but does not parse.
    ASSERT_TRUE(NSFileManager::writeAtomically(path, oneEntryDictionary(asciiText("k"), utf16Text(u"\0"s))));
    for (int read = 0; read < 3; ++read) EXPECT_FALSE(PropertyList::readFile(path));
    const std::string text = logged.str();
    const auto first = text.find(path);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("U+0000"), std::string::npos);
    // The search resumes just past the first hit, so a second mention of the path from the later
    // reads would be found.
    EXPECT_EQ(text.find(path, first + 1), std::string::npos) << text;
}
