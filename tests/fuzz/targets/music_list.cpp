// The music picker's kept song list as a later visit reads it back:
// whatever the bytes, the list is songs or empty, each song answers its
// file of this install and its debug text, and what was read archives
// again and reads back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "App/ViedoRegistration.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "UI/Recording/ZUVMusicEntity.h"
#include "Value.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    registerViedoClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value stored = NSKeyedUnarchiver::unarchiveObjectWithText(std::string_view(reinterpret_cast<const char*>(data), size));
    auto songs = ZUVMusicEntity::musicListFromValue(stored);
    Value::List list;
    for (const auto& song : songs) {
        FUZZ_CHECK(song, "a listed song is null");
        FUZZ_CHECK(!song->fileUrl || song->fileUrl->isFileURL(), "a song's file is not a file URL");
        FUZZ_CHECK(!song->netUrl || song->netUrl->isHTTP() || song->netUrl->isHTTPS(), "a song's address is not a web address");
        (void)song->appFileUrl();
        (void)song->description();
        list.emplace_back(song);
    }
    if (!songs.empty()) {
        auto archive = NSKeyedArchiver::archivedTextWithRootObject(Value(std::move(list)));
        FUZZ_CHECK(archive, "songs read back cannot be archived again");
        FUZZ_CHECK(ZUVMusicEntity::musicListFromValue(NSKeyedUnarchiver::unarchiveObjectWithText(*archive)).size() ==
                       songs.size(),
                   "an archive of songs read back does not read back");
    }
    FuzzEnvironment::finishInput();
    return 0;
}
