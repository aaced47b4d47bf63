// Zip archives as downloads bring them: listing and unpacking answer an
// archive or an error, and whatever the archive says, nothing is written
// outside the folder it is unpacked into, and no link is made inside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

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
    fs::path scratch = FuzzEnvironment::emptyScratchFolder();
    fs::path archive = scratch / "archive.zip";
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    fs::path destination = scratch / "deep" / "inside" / "out";

    (void)ZipArchive::entries(archive.string());
    std::shared_ptr<NSError> error;
    bool unpacked = ZipArchive::unzipFileAtPath(archive.string(), destination.string(), &error);
    FUZZ_CHECK(unpacked || error, "an archive refused without an error");

    for (const auto& item : fs::recursive_directory_iterator(scratch)) {
        const fs::path& path = item.path();
        bool insideDestination = path.string().starts_with(destination.string() + "/");
        bool onTheWay = path == archive || path == scratch / "deep" || path == scratch / "deep" / "inside" ||
                        path == destination;
        FUZZ_CHECK(insideDestination || onTheWay, "an entry landed outside the destination");
        FUZZ_CHECK(!item.is_symlink(), "a link was unpacked");
    }
    return 0;
}
