// quavel_standinart: the app's stand-in icons, badges and pictures, drawn
// from the table StandInArt.table (see ArtTable.h), and the check that
// every image name the sources use has a picture.
//
//   quavel_standinart render TABLE FOLDER
//       draws every row of TABLE into FOLDER/<row's path>.png
//   quavel_standinart check TABLE BUNDLE_FOLDER DRAWN_FOLDER SOURCE_FOLDER...
//       fails when a name the sources pass to the image-loading calls has
//       no picture in either folder, or when a drawn picture is also
//       committed in the bundle folder (which the app would find first)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArtDrawing.h"
#include "ArtTable.h"
#include "IconFont.h"
#include "ImageNames.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: quavel_standinart render TABLE FOLDER\n"
                 "       quavel_standinart check TABLE BUNDLE_FOLDER DRAWN_FOLDER SOURCE_FOLDER...\n");
    return 2;
}

// The table read from `path`; false, with its faults printed, when it has any.
bool readTable(const std::string& path, StandInArt::ArtTable& table) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "quavel_standinart: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    table = StandInArt::parseArtTable(text.str());
    for (const std::string& error : table.errors) std::fprintf(stderr, "%s:%s\n", path.c_str(), error.c_str());
    return table.errors.empty();
}

int render(const std::string& tablePath, const std::string& folder) {
    StandInArt::ArtTable table;
    if (!readTable(tablePath, table)) return 1;
    const auto codepoints = StandInArt::loadIconCodepoints();
    if (!codepoints) {
        std::fprintf(stderr, "quavel_standinart: no icon font names in %s (bash scripts/install-deps.sh installs them)\n",
                     StandInArt::kIconCodepointsFile);
        return 1;
    }
    int status = 0;
    for (const StandInArt::ArtRow& row : table.rows) {
        const std::filesystem::path path = std::filesystem::path(folder) / (row.path + ".png");
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (auto fault = StandInArt::writeArt(path.string(), row, *codepoints)) {
            std::fprintf(stderr, "%s:%d: %s: %s\n", tablePath.c_str(), row.line, row.path.c_str(), fault->c_str());
            status = 1;
        }
    }
    return status;
}

int check(const std::string& tablePath, const std::string& bundle, const std::string& drawn,
          const std::vector<std::string>& sources) {
    StandInArt::ArtTable table;
    if (!readTable(tablePath, table)) return 1;
    int status = 0;
    const auto committed = StandInArt::bundleImageFiles({bundle});
    for (const StandInArt::ArtRow& row : table.rows) {
        auto it = committed.find(std::filesystem::path(row.path).filename().string() + ".png");
        if (it == committed.end()) continue;
        std::fprintf(stderr, "%s:%d: %s is drawn, but %s hides it: remove that file\n", tablePath.c_str(), row.line,
                     row.name.c_str(), it->second.c_str());
        status = 1;
    }
    const auto pictures = StandInArt::bundleImageNames({bundle, drawn});
    for (const auto& [name, file] : StandInArt::imageNamesInSources(sources)) {
        if (pictures.count(name)) continue;
        std::fprintf(stderr, "%s: the image %s has no picture: add a row for it to %s\n", file.c_str(), name.c_str(),
                     tablePath.c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    int status = 0;
    if (command == "render" && argc == 4) {
        status = render(argv[2], argv[3]);
    } else if (command == "check" && argc >= 6) {
        status = check(argv[2], argv[3], argv[4], std::vector<std::string>(argv + 5, argv + argc));
    } else {
        return usage();
    }
    return status;
}

// The font libraries keep their caches for the life of the process; in a
// sanitizer build they are not reported as leaks. (Handing them back at exit
// with cairo_debug_reset_static_data raced with fonts still held and
// aborted the build now and then.)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Pango loads fontconfig on a thread of its own, synchronised by glib's
// locks, which the thread sanitizer cannot see inside those libraries; the
// libraries' own lock order is theirs too.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libglib-2.0.so\nrace:libfontconfig.so\nrace:libpangoft2-1.0.so\nrace:libpango-1.0.so\n"
           "race:libcairo.so\ndeadlock:libcairo.so\ndeadlock:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libcairo\nleak:libpango\nleak:libharfbuzz\nleak:libglib\nleak:libgobject\n";
}
