// The stored draft list as a later launch reads it back: whatever the
// bytes, the list is drafts or empty, each draft answers its identity and
// its debug text, and what was read archives again and reads back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "App/ViedoRegistration.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"
#include "Value.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    registerViedoClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value stored = NSKeyedUnarchiver::unarchiveObjectWithText(std::string_view(reinterpret_cast<const char*>(data), size));
    auto drafts = ZUVVideoDraftEntity::draftsFromValue(stored);
    Value::List list;
    for (const auto& draft : drafts) {
        FUZZ_CHECK(draft, "a listed draft is null");
        FUZZ_CHECK(draft->isSameDraft(*draft), "a draft is not the same as itself");
        FUZZ_CHECK(!draft->parameterDic.contains("token"), "a draft read back holds a token");
        (void)draft->videoAppUrl();
        (void)draft->videoTimeLength();
        (void)draft->description();
        list.emplace_back(draft);
    }
    if (!drafts.empty()) {
        auto archive = NSKeyedArchiver::archivedTextWithRootObject(Value(std::move(list)));
        FUZZ_CHECK(archive, "drafts read back cannot be archived again");
        FUZZ_CHECK(ZUVVideoDraftEntity::draftsFromValue(NSKeyedUnarchiver::unarchiveObjectWithText(*archive)).size() ==
                       drafts.size(),
                   "an archive of drafts read back does not read back");
    }
    FuzzEnvironment::finishInput();
    return 0;
}
