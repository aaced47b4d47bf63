/*
 * Checks the conversion between JSON objects and C++ record classes in both directions. A record
 * lists its keys and member pointers in jsonFields(). recordFromJson() creates the object with its
 * defaults, fills it from that list and then runs didFillFromJson(), which can derive further
 * values or refuse the record, while toJson() walks the same list to write it back. The sample
 * records below cover plain, nested, inherited and optional members, and the tests feed them
 * well-formed, mistyped and missing values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonFields.h"
#include "JsonRecord.h"
#include "NSObject.h"

namespace {

// The nested record, used both as a single member and as an array element of Clip. It has no
// parsing step of its own, so it is accepted whenever its JSON is an object.
class Tag : public NSObject, public JsonRecord {
public:
    static std::shared_ptr<Tag> create() { return createObject<Tag>(); }
    std::string label;
    uint32_t label_id = 0;

    const JsonFieldList& jsonFields() const override {
        // Built on the first call and shared by all instances. That works because the list holds
        // pointers to members, not addresses inside one object, and being static it outlives the
        // reference returned.
        static const JsonFieldList fields =
            JsonFields<Tag>().field("label", &Tag::label).field("label_id", &Tag::label_id);
        return fields;
    }
};

// One field of every kind the mapper converts, and a parsing step that
// derives a field and refuses id 13.
class Clip : public NSObject, public JsonRecord {
public:
    static std::shared_ptr<Clip> create() { return createObject<Clip>(); }
    // Sets the flag to true over the member initialiser's false. A key that is missing or null
    // therefore leaves true behind, while a false in the JSON visibly overwrites it.
    bool init() override {
        downloadFlag = true;
        return true;
    }

    int64_t vid = 0;
    int32_t growValue = 0;
    uint64_t type = 0;
    double width = 0;
    float ratio = 0;
    bool downloadFlag = false;
    bool vipFlag = false;
    std::string nick;
    // Holds the JSON value unconverted. It starts as null, and a null member is left out when the
    // record is written.
    Json boundList;
    // Stays null when the key is missing or its value is not an object.
    std::shared_ptr<Tag> mainTag;
    std::vector<std::shared_ptr<Tag>> labels;
    std::vector<std::string> words;
    std::vector<int64_t> ids;
    std::string showNick;  // derived by the parsing step, not mapped

    const JsonFieldList& jsonFields() const override {
        static const JsonFieldList fields = JsonFields<Clip>()
                                                .field("vid", &Clip::vid)
                                                .field("growValue", &Clip::growValue)
                                                .field("type", &Clip::type)
                                                .field("width", &Clip::width)
                                                .field("ratio", &Clip::ratio)
                                                .field("downloadFlag", &Clip::downloadFlag)
                                                .field("vipFlag", &Clip::vipFlag)
                                                .field("nick", &Clip::nick)
                                                .field("boundList", &Clip::boundList)
                                                .field("mainTag", &Clip::mainTag)
                                                .field("labels", &Clip::labels)
                                                .field("words", &Clip::words)
                                                .field("ids", &Clip::ids);
        return fields;
    }

    // Runs after the mapped members are set, so it can read nick: "小明" gives "@小明" and an empty
    // nick gives "?". The id is taken from the raw object through integerValue(), so the text "13"
    // is refused just like the number 13. Returning false makes recordFromJson() return null and
    // recordsFromJsonArray() skip the element.
    bool didFillFromJson(const Json& object) override {
        showNick = nick.empty() ? "?" : "@" + nick;
        return JsonValue::integerValue(JsonValue::member(object, "vid")) != 13;
    }
};

// A record class extending another keeps the base's fields.
class LongClip : public Clip {
public:
    static std::shared_ptr<LongClip> create() { return createObject<LongClip>(); }
    int64_t timelen = 0;

    const JsonFieldList& jsonFields() const override {
        // Starts from the base's list and adds one field. The call has to name Clip: a plain
        // jsonFields() would be dispatched back to this override while its static is still being
        // initialised.
        static const JsonFieldList fields =
            JsonFields<LongClip>(Clip::jsonFields()).field("timelen", &LongClip::timelen);
        return fields;
    }
};

TEST(JsonRecord, FillsEveryFieldKindAndWritesTheSameDeclarationBack) {
    // The large numbers guard against a detour through double. 9007199254740993 is 2^53 + 1, which
    // a double would round to ...992, and 18446744073709551615 is 2^64 - 1, beyond the range of a
    // signed 64-bit integer.
    Json reply = Json::parse(R"({
        "vid": 9007199254740993, "growValue": 650, "type": 18446744073709551615,
        "width": 1280.5, "ratio": 0.5625, "downloadFlag": false, "vipFlag": true, "nick": "小明",
        "boundList": {"qq": "q1", "phone": null},
        "mainTag": {"label": "funny", "label_id": 3},
        "labels": [{"label": "a", "label_id": 1}, {"label": "b", "label_id": 2}],
        "words": ["x", "y"], "ids": [5, 6], "unknown": [1, 2, 3]})");
    auto clip = JsonRecord::recordFromJson<Clip>(reply);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->vid, 9007199254740993);
    EXPECT_EQ(clip->growValue, 650);
    EXPECT_EQ(clip->type, std::numeric_limits<uint64_t>::max());
    EXPECT_DOUBLE_EQ(clip->width, 1280.5);
    EXPECT_FLOAT_EQ(clip->ratio, 0.5625f);
    EXPECT_FALSE(clip->downloadFlag) << "a present key overrides the initialiser's default";
    EXPECT_TRUE(clip->vipFlag);
    EXPECT_EQ(clip->nick, "小明");
    EXPECT_EQ(clip->boundList, Json::parse(R"({"qq": "q1", "phone": null})")) << "kept as it came";
    ASSERT_TRUE(clip->mainTag);
    EXPECT_EQ(clip->mainTag->label, "funny");
    ASSERT_EQ(clip->labels.size(), 2u);
    EXPECT_EQ(clip->labels[1]->label_id, 2u);
    EXPECT_EQ(clip->words, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(clip->ids, (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(clip->showNick, "@小明") << "the parsing step runs after the fill";

    Json written = clip->toJson();
    // Only the key that no field claims is lost on the way back. Everything else has to return
    // with its value and type, including the null inside boundList.
    Json expected = reply;
    expected.erase("unknown");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Json::parse(clip->toJsonText()), expected);
    EXPECT_EQ(clip->toJsonText().find(' '), std::string::npos) << "compact";
    EXPECT_NE(clip->toJsonText().find("\"nick\":\"小明\""), std::string::npos) << "UTF-8 as it is";
}

TEST(JsonRecord, AHostileReplyNeverThrowsAndKeepsDefaultsWhereItCannotBeRead) {
    // Nearly every value has the wrong type for its field. Where a sensible conversion exists it
    // is applied, otherwise the member keeps its default and the rest of the record is still
    // filled.
    Json reply = Json::parse(R"({
        "vid": "  42abc", "growValue": "7.9", "type": -1, "width": "1e3", "ratio": [],
        "downloadFlag": null, "vipFlag": "yes", "nick": 12.5, "boundList": null,
        "mainTag": "not an object", "labels": [{"label": 5}, 7, null, "x", {"label_id": "9"}],
        "words": ["w", 3, true, null, {"k": 1}, [1]], "ids": {"0": 1}})");
    auto clip = JsonRecord::recordFromJson<Clip>(reply);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->vid, 42) << "a number from the text's leading digits";
    // The text "7.9" is cut to 7, not rounded to 8.
    EXPECT_EQ(clip->growValue, 7);
    EXPECT_EQ(clip->type, std::numeric_limits<uint64_t>::max()) << "-1 as unsigned, as the phone converts";
    EXPECT_DOUBLE_EQ(clip->width, 1000);
    EXPECT_FLOAT_EQ(clip->ratio, 0) << "an array is no number";
    EXPECT_TRUE(clip->downloadFlag) << "null keeps the default";
    EXPECT_TRUE(clip->vipFlag);
    EXPECT_EQ(clip->nick, "12.5") << "a text from a number";
    EXPECT_TRUE(clip->boundList.is_null());
    EXPECT_FALSE(clip->mainTag);
    // Of the five elements only the first and the last are objects, so labels[1] comes from the
    // fifth element and its label_id from the text "9".
    ASSERT_EQ(clip->labels.size(), 2u) << "elements that are no object are left out";
    EXPECT_EQ(clip->labels[0]->label, "5");
    EXPECT_EQ(clip->labels[1]->label_id, 9u);
    // The number 3 becomes "3" and true becomes "1", while null, the object and the inner array
    // have no text form and are dropped.
    EXPECT_EQ(clip->words, (std::vector<std::string>{"w", "3", "1"}));
    EXPECT_TRUE(clip->ids.empty()) << "an object is no array";

    auto empty = JsonRecord::recordFromJson<Clip>(Json::object());
    ASSERT_TRUE(empty) << "missing keys keep every default";
    EXPECT_EQ(empty->vid, 0);
    EXPECT_TRUE(empty->downloadFlag);
    EXPECT_EQ(empty->showNick, "?");
    // boundList and mainTag are absent because both are null, whereas empty texts and empty arrays
    // are still written.
    EXPECT_EQ(empty->toJson(), Json::parse(R"({"vid":0,"growValue":0,"type":0,"width":0.0,"ratio":0.0,
        "downloadFlag":true,"vipFlag":false,"nick":"","labels":[],"words":[],"ids":[]})"))
        << "null members (no record, null JSON) are left out";
}

TEST(JsonRecord, OnlyObjectsMakeRecordsAndTheParsingStepMayRefuse) {
    // Json("{}") is a string that merely looks like an object and is not parsed again. The array
    // is not unwrapped either, although its one element is an object.
    for (const Json& notAnObject : {Json(), Json(5), Json("{}"), Json::array({Json::object()})}) {
        EXPECT_FALSE(JsonRecord::recordFromJson<Clip>(notAnObject)) << notAnObject.dump();
    }
    EXPECT_FALSE(JsonRecord::recordFromJson<Clip>(Json{{"vid", "13"}})) << "refused by its parsing step";

    // Id 13 is refused by the parsing step, and 3 and null are not objects, so two of the five
    // elements remain, in their original order.
    auto clips = JsonRecord::recordsFromJsonArray<Clip>(
        Json::parse(R"([{"vid": 1}, {"vid": 13}, 3, null, {"vid": 2}])"));
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->vid, 1);
    EXPECT_EQ(clips[1]->vid, 2);
    EXPECT_TRUE(JsonRecord::recordsFromJsonArray<Clip>(Json{{"vid", 1}}).empty());

    auto parent = Clip::create();
    EXPECT_FALSE(parent->fillFromJson(Json::array())) << "fills nothing from a non-object";
    // Even an empty object would have set showNick to "?", so the empty text proves that the step
    // was skipped.
    EXPECT_EQ(parent->showNick, "") << "and runs no parsing step";
}

TEST(JsonRecord, ASubclassExtendsItsBaseDeclaration) {
    auto clip = JsonRecord::recordFromJson<LongClip>(Json{{"vid", 4}, {"timelen", "61"}, {"nick", "n"}});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->vid, 4);
    EXPECT_EQ(clip->timelen, 61);
    EXPECT_EQ(clip->showNick, "@n");
    EXPECT_EQ(clip->toJson()["timelen"], 61);
    // Clip maps 13 fields, so LongClip has 14. The comparison also fails if building the longer
    // list were to change the base's own.
    EXPECT_EQ(clip->jsonFields().size(), Clip::create()->jsonFields().size() + 1);
}

// An optional field tells a reply without the key (or with null) from one
// with an empty text, and writes back only what it holds.
class Note : public NSObject, public JsonRecord {
public:
    static std::shared_ptr<Note> create() { return createObject<Note>(); }
    std::optional<std::string> text;
    std::optional<int64_t> count;

    const JsonFieldList& jsonFields() const override {
        static const JsonFieldList fields = JsonFields<Note>().field("text", &Note::text).field("count", &Note::count);
        return fields;
    }
};

TEST(JsonRecord, AnOptionalFieldIsNoneWithoutAValue) {
    // One key is missing and the other is null; both must end as no value.
    auto missing = JsonRecord::recordFromJson<Note>(Json{{"count", nullptr}});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->text.has_value());
    EXPECT_FALSE(missing->count.has_value());
    EXPECT_EQ(missing->toJson(), Json::object()) << "nothing to write back";

    // The text "12" is converted for the integer field, so it is written back as the number 12 and
    // not as text.
    auto empty = JsonRecord::recordFromJson<Note>(Json{{"text", ""}, {"count", "12"}});
    // Checks both optionals before they are dereferenced below.
    ASSERT_TRUE(empty && empty->text && empty->count);
    EXPECT_EQ(*empty->text, "");
    EXPECT_EQ(*empty->count, 12);
    EXPECT_EQ(empty->toJson(), (Json{{"text", ""}, {"count", 12}}));

    // A value that cannot be converted counts as absent; it does not turn into an empty text or a
    // zero.
    auto unreadable = JsonRecord::recordFromJson<Note>(Json{{"text", Json::object()}, {"count", Json::array()}});
    ASSERT_TRUE(unreadable);
    EXPECT_FALSE(unreadable->text.has_value()) << "an object is no text";
    EXPECT_FALSE(unreadable->count.has_value());
}

}  // namespace
