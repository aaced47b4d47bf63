// Keyed archives as they come back from disk (caches, upload drafts,
// counters): whatever the text, unarchiving answers a value or null. What
// it answers archives again, and that archive reads back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "App/ViedoRegistration.h"
#include "ClassName.h"
#include "ClassRegistry.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "NSCoder.h"
#include "NSCoding.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "NSObject.h"

namespace {

// A record with a field of each kind a coder reads, so every typed decoder
// meets the input; it writes back what it read.
class FuzzRecord : public NSObject, public NSCoding {
public:
    static std::shared_ptr<FuzzRecord> create() { return createObject<FuzzRecord>(); }

    void encodeWithCoder(NSCoder& coder) const override {
        if (integer) coder.encodeInt64(*integer, "integer");
        if (real) coder.encodeDouble(*real, "real");
        if (flag) coder.encodeBool(*flag, "flag");
        if (text) coder.encodeString(*text, "text");
        if (bytes) coder.encodeBytes(*bytes, "bytes");
        if (date) coder.encodeDate(*date, "date");
        if (json) coder.encodeJson(*json, "json");
        coder.encodeObject(child, "child");
        coder.encodeValue(value, "value");
    }

    bool initWithCoder(NSCoder& coder) override {
        integer = coder.decodeInt64("integer");
        real = coder.decodeDouble("real");
        flag = coder.decodeBool("flag");
        text = coder.decodeString("text");
        bytes = coder.decodeBytes("bytes");
        date = coder.decodeDate("date");
        json = coder.decodeJson("json");
        child = coder.decodeObject("child");
        value = coder.decodeValue("value");
        return !coder.failed();
    }

private:
    std::optional<int64_t> integer;
    std::optional<double> real;
    std::optional<bool> flag;
    std::optional<std::string> text;
    std::optional<std::vector<uint8_t>> bytes;
    std::optional<double> date;
    std::optional<Json> json;
    NSObjectPtr child;
    Value value;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    // The classes the app makes by name, and the record above.
    registerViedoClasses();
    ClassRegistry::registerClass<FuzzRecord>(ClassNameOf<FuzzRecord>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value root = NSKeyedUnarchiver::unarchiveObjectWithText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root.isNull()) {
        auto archive = NSKeyedArchiver::archivedTextWithRootObject(root);
        FUZZ_CHECK(archive, "an unarchived value cannot be archived again");
        FUZZ_CHECK(!NSKeyedUnarchiver::unarchiveObjectWithText(*archive).isNull(),
                   "an archive of an unarchived value does not read back");
    }
    FuzzEnvironment::finishInput();
    return 0;
}
