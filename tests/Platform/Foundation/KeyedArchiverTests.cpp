#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClassRegistry.h"
#include "NSCoding.h"
#include "NSCoder.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "QuavelTest.h"
#include "Sandbox.h"

namespace {

// One file part of an upload: text, optional text and bytes.
class UploadPart : public NSObject, public NSCoding {
public:
    static std::shared_ptr<UploadPart> create() { return createObject<UploadPart>(); }

    void encodeWithCoder(NSCoder& coder) const override {
        if (fileUrl) coder.encodeString(*fileUrl, "fileUrl");
        coder.encodeBytes(fileData, "fileData");
        coder.encodeString(fileName, "fileName");
    }
    bool initWithCoder(NSCoder& coder) override {
        fileUrl = coder.decodeString("fileUrl");
        fileData = coder.decodeBytes("fileData").value_or(std::vector<uint8_t>());
        fileName = coder.decodeString("fileName").value_or("");
        return true;
    }

    std::optional<std::string> fileUrl;
    std::vector<uint8_t> fileData;
    std::string fileName;
};

// A draft holding every kind of field, nested parts and a nested object.
class Draft : public NSObject, public NSCoding {
public:
    static std::shared_ptr<Draft> create() { return createObject<Draft>(); }

    void encodeWithCoder(NSCoder& coder) const override {
        coder.encodeDate(date, "date");
        coder.encodeObjects(filesArr, "filesArr");
        coder.encodeJson(choicesArr, "choicesArr");
        coder.encodeString(dateString, "dateString");
        coder.encodeJson(parameterDic, "parameterDic");
        coder.encodeBool(failure, "failure");
        coder.encodeInt64(coverSize, "coverSize");
        coder.encodeDouble(ratio, "ratio");
        coder.encodeObject(cover, "cover");
        coder.encodeObject(attachment, "attachment");
    }
    bool initWithCoder(NSCoder& coder) override {
        date = coder.decodeDate("date").value_or(0);
        filesArr = coder.decodeObjectsOfClass<UploadPart>("filesArr").value_or(filesArr);
        choicesArr = coder.decodeJson("choicesArr").value_or(Json());
        dateString = coder.decodeString("dateString").value_or("");
        parameterDic = coder.decodeJson("parameterDic").value_or(Json());
        failure = coder.decodeBool("failure").value_or(false);
        coverSize = coder.decodeInt64("coverSize").value_or(0);
        ratio = coder.decodeDouble("ratio").value_or(0);
        cover = coder.decodeObjectOfClass<UploadPart>("cover");
        attachment = coder.decodeObject("attachment");
        return true;
    }

    double date = 0;
    std::vector<std::shared_ptr<UploadPart>> filesArr;
    Json choicesArr;
    std::string dateString;
    Json parameterDic;
    bool failure = false;
    int64_t coverSize = 0;
    double ratio = 0;
    std::shared_ptr<UploadPart> cover;
    NSObjectPtr attachment;
};

// Refuses any archive.
class Picky : public NSObject, public NSCoding {
public:
    static std::shared_ptr<Picky> create() { return createObject<Picky>(); }
    void encodeWithCoder(NSCoder&) const override {}
    bool initWithCoder(NSCoder&) override { return false; }
};

// Registered by name, but cannot be archived.
class Plain : public NSObject {
public:
    static std::shared_ptr<Plain> create() { return createObject<Plain>(); }
};

class KeyedArchiverTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        ClassRegistry::registerClass<UploadPart>("UploadPart");
        ClassRegistry::registerClass<Draft>("Draft");
        ClassRegistry::registerClass<Picky>("Picky");
        ClassRegistry::registerClass<Plain>("Plain");
    }

    static std::shared_ptr<Draft> makeDraft(const std::string& videoFile) {
        auto video = UploadPart::create();
        video->fileUrl = "file://" + videoFile;
        video->fileName = "original.mp4";
        auto cover = UploadPart::create();
        cover->fileData = {0xFF, 0xD8, 0x00, 0x7F, 0x80, 0x0A, 0x0D};
        cover->fileName = "original.jpg";

        auto draft = Draft::create();
        draft->date = 1465963200.125;
        draft->filesArr = {video, cover};
        draft->choicesArr = Json::array({1, 3});
        draft->dateString = "2016-06-15 12:00";
        draft->parameterDic = {{"title", "猫 \"quoted\" \\ 😀"}, {"vtid", 7}, {"private", false},
                               {"nested", {{"list", {1.5, nullptr, "x"}}}}};
        draft->failure = true;
        draft->coverSize = (int64_t{1} << 40) + 3;
        draft->ratio = -0.75;
        draft->cover = cover;
        return draft;
    }

    static void expectSameDraft(const Draft& read, const Draft& written) {
        EXPECT_EQ(read.date, written.date);
        ASSERT_EQ(read.filesArr.size(), written.filesArr.size());
        for (size_t i = 0; i < read.filesArr.size(); ++i) {
            EXPECT_EQ(read.filesArr[i]->fileUrl, written.filesArr[i]->fileUrl);
            EXPECT_EQ(read.filesArr[i]->fileData, written.filesArr[i]->fileData);
            EXPECT_EQ(read.filesArr[i]->fileName, written.filesArr[i]->fileName);
        }
        EXPECT_EQ(read.choicesArr, written.choicesArr);
        EXPECT_EQ(read.dateString, written.dateString);
        EXPECT_EQ(read.parameterDic, written.parameterDic);
        EXPECT_EQ(read.failure, written.failure);
        EXPECT_EQ(read.coverSize, written.coverSize);
        EXPECT_EQ(read.ratio, written.ratio);
        ASSERT_TRUE(read.cover);
        EXPECT_EQ(read.cover->fileData, written.cover->fileData);
    }
};

TEST_F(KeyedArchiverTest, ANestedObjectGraphRoundTripsThroughBytesAndFiles) {
    auto first = makeDraft("/a/Documents/video/1.mp4");
    auto second = makeDraft("/a/Documents/video/2.mp4");
    second->filesArr.clear();
    second->cover->fileData.clear();
    second->failure = false;
    second->parameterDic = Json::object();
    Value drafts = Value::List{first, second};

    auto data = NSKeyedArchiver::archivedDataWithRootObject(drafts);
    ASSERT_TRUE(data);
    Value read = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(read.isList());
    ASSERT_EQ(read.list().size(), 2u);
    auto firstRead = read.list()[0].objectAs<Draft>();
    auto secondRead = read.list()[1].objectAs<Draft>();
    ASSERT_TRUE(firstRead && secondRead);
    expectSameDraft(*firstRead, *first);
    expectSameDraft(*secondRead, *second);
    EXPECT_NE(firstRead, first) << "unarchiving makes new objects";
    EXPECT_EQ(firstRead->attachment, nullptr);

    // Through a file, replacing what was there, leaving no temporary file.
    std::string path = Sandbox::documentsPath() + "/drafts.archive";
    std::ofstream(path) << "an older file";
    ASSERT_TRUE(NSKeyedArchiver::archiveRootObjectToFile(first, path));
    auto fromFile = NSKeyedUnarchiver::unarchiveObjectWithFile(path).objectAs<Draft>();
    ASSERT_TRUE(fromFile);
    expectSameDraft(*fromFile, *first);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Sandbox::documentsPath()),
                            std::filesystem::directory_iterator()),
              1);

    // Plain JSON and maps of values (a dictionary of counters) as the root.
    Value counters =
        Value::Map{{"/VideoList", 3}, {"/UserInfo", Json::parse("4294967296")}, {"bytes", Json::binary({1, 2})}};
    auto countersText = NSKeyedArchiver::archivedTextWithRootObject(counters);
    ASSERT_TRUE(countersText);
    EXPECT_EQ(NSKeyedUnarchiver::unarchiveObjectWithText(*countersText), counters);
}

TEST_F(KeyedArchiverTest, MissingKeysLeaveDefaultsAndNumbersReadAcrossKinds) {
    const char* text = R"({"$archiver":"NSKeyedArchiver","$version":1,"$top":{"root":
        {"$class":"Draft","$fields":{"failure":1,"coverSize":true,"ratio":2,"dateString":null}}}})";
    auto draft = NSKeyedUnarchiver::unarchiveObjectWithText(text).objectAs<Draft>();
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->failure);
    EXPECT_EQ(draft->coverSize, 1);
    EXPECT_EQ(draft->ratio, 2.0);
    EXPECT_EQ(draft->dateString, "");
    EXPECT_EQ(draft->date, 0);
    EXPECT_TRUE(draft->filesArr.empty());
    EXPECT_EQ(draft->cover, nullptr);
}

TEST_F(KeyedArchiverTest, UnreadableArchivesAnswerNull) {
    auto archive = [](const std::string& root) {
        return R"({"$archiver":"NSKeyedArchiver","$version":1,"$top":{"root":)" + root + "}}";
    };
    auto draftWith = [&](const std::string& fields) {
        return archive(R"({"$class":"Draft","$fields":{)" + fields + "}}");
    };
    auto good = *NSKeyedArchiver::archivedTextWithRootObject(makeDraft("/v.mp4"));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not JSON", "garbage"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not an archive", R"({"root": 1})"},
        {"other version", R"({"$archiver":"NSKeyedArchiver","$version":2,"$top":{"root":1}})"},
        {"top not an object", R"({"$archiver":"NSKeyedArchiver","$version":1,"$top":[]})"},
        {"unknown class", archive(R"({"$class":"Nobody","$fields":{}})")},
        {"class name not text", archive(R"({"$class":5,"$fields":{}})")},
        {"fields missing", archive(R"({"$class":"Draft"})")},
        {"class that cannot be archived", archive(R"({"$class":"Plain","$fields":{}})")},
        {"object that refuses", archive(R"({"$class":"Picky","$fields":{}})")},
        {"refusing object nested", draftWith(R"("attachment":{"$class":"Picky","$fields":{}})")},
        {"unknown tag", archive(R"({"$what":1})")},
        {"text where an integer belongs", draftWith(R"("coverSize":"12")")},
        {"huge real where an integer belongs", draftWith(R"("coverSize":1e300)")},
        {"number where text belongs", draftWith(R"("dateString":12)")},
        {"text where a date belongs", draftWith(R"("date":"2016-06-15")")},
        {"plain number where a date belongs", draftWith(R"("date":1465963200)")},
        {"bytes not base64", archive(R"({"$class":"UploadPart","$fields":{"fileData":{"$bytes":"!!!!"}}})")},
        {"bytes of a bad length", archive(R"({"$class":"UploadPart","$fields":{"fileData":{"$bytes":"abc"}}})")},
        {"bytes not text", archive(R"({"$class":"UploadPart","$fields":{"fileData":{"$bytes":[1]}}})")},
        {"object of the wrong class", draftWith(R"("cover":{"$class":"Draft","$fields":{}})")},
        {"list holding the wrong class", draftWith(R"("filesArr":[{"$class":"Draft","$fields":{}}])")},
        {"list that is no list", draftWith(R"("filesArr":{"$class":"UploadPart","$fields":{}})")},
        {"nested far too deep", archive(std::string(100000, '[') + std::string(100000, ']'))},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithText(text).isNull()) << name;
    }
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithText(good).isNull()) << "the unspoilt archive reads";
    EXPECT_TRUE(NSKeyedUnarchiver::unarchiveObjectWithFile(Sandbox::documentsPath() + "/missing").isNull());

    NSKeyedUnarchiver unarchiver(draftWith(R"("coverSize":"12")"));
    auto draft = unarchiver.decodeObjectOfClass<Draft>("root");
    EXPECT_EQ(draft, nullptr);
    EXPECT_EQ(unarchiver.error(), "\"coverSize\" holds no integer");
}

TEST_F(KeyedArchiverTest, ObjectsThatCannotBeArchivedFailTheArchive) {
    std::string path = Sandbox::documentsPath() + "/kept.archive";
    ASSERT_TRUE(NSKeyedArchiver::archiveRootObjectToFile(Json{{"kept", true}}, path));

    auto draft = makeDraft("/v.mp4");
    draft->attachment = Plain::create();
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(draft));
    EXPECT_FALSE(NSKeyedArchiver::archiveRootObjectToFile(draft, path));

    draft->attachment = draft;  // contains itself
    EXPECT_FALSE(NSKeyedArchiver::archivedDataWithRootObject(Value::List{draft}));
    draft->attachment.reset();

    EXPECT_EQ(NSKeyedUnarchiver::unarchiveObjectWithFile(path), Value(Json{{"kept", true}}))
        << "a failed archive leaves the file as it was";
    EXPECT_FALSE(NSKeyedArchiver::archiveRootObjectToFile(draft, "/nonexistent-folder/x.archive"));
}

}  // namespace
