// Zip archives as downloads bring them: listing and unpacking answer an
// archive or an error, and whatever the archive says, nothing is written
// outside the folder it is unpacked into, and no link is made inside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "ZipArchive.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // scratch/archive.zip beside scratch/deep/inside/out: anything landing
    // in scratch, deep or inside besides the chain to out left its folder.
    // A folder or archive that cannot be written (a full disk) is no fault
    // of the archive's: the input is passed over, not reported.
    fs::path scratch = FuzzEnvironment::emptyScratchFolder();
    if (scratch.empty()) return 0;
    fs::path archive = scratch / "archive.zip";
    std::ofstream file(archive, std::ios::binary);
    if (!file.write(reinterpret_cast<const char*>(data), std::streamsize(size)).flush()) {
        std::fprintf(stderr, "fuzz environment: cannot write %s\n", archive.c_str());
        return 0;
    }
    file.close();
    fs::path destination = scratch / "deep" / "inside" / "out";

    (void)ZipArchive::entries(archive.string());
    std::shared_ptr<NSError> error;
    bool unpacked = ZipArchive::unzipFileAtPath(archive.string(), destination.string(), &error);
    FUZZ_CHECK(unpacked || error, "an archive refused without an error");

    std::error_code listing;
    for (fs::recursive_directory_iterator it(scratch, listing), end; !listing && it != end; it.increment(listing)) {
        const fs::path& path = it->path();
        bool insideDestination = path.string().starts_with(destination.string() + "/");
        bool onTheWay = path == archive || path == scratch / "deep" || path == scratch / "deep" / "inside" ||
                        path == destination;
        FUZZ_CHECK(insideDestination || onTheWay, "an entry landed outside the destination");
        FUZZ_CHECK(!it->is_symlink(), "a link was unpacked");
    }
    FUZZ_CHECK(!listing, "the folder an archive was unpacked beside cannot be listed");
    return 0;
}
