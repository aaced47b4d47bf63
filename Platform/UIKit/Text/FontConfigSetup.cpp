/*
 * Builds a fontconfig configuration that holds the given font files, preferring a path whose scan
 * can be kept on disk. createConfig has linkFolder gather the files as links in a stamped folder,
 * loads a small XML setup naming the cache directory, lets fontconfig scan the folder, and then
 * has pointAtTheFiles put the real paths back. When a step of that path fails, it falls back to
 * scanningConfig, which adds the files one by one and needs no cache folder.
 */
#include "FontConfigSetup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Sandbox.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLinkFolderPrefix = "fonts-";

// Covers only the characters that matter in element text; quotes pass through, so the result is
// not meant for an attribute value.
std::string xmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else escaped += c;
    }
    return escaped;
}

// Names the set of files as they are now: paths, sizes and dates.
std::string stampOf(const std::vector<std::string>& files) {
    // 64-bit FNV-1a, fed in list order, so the same files in another order give another name.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    for (const auto& file : files) {
        std::error_code error;
        mix(file);
        mix(std::to_string(fs::file_size(file, error)));
        auto written = fs::last_write_time(file, error);
        // A file whose date cannot be read counts as 0, so a missing file still gives a stamp
        // instead of an exception.
        mix(std::to_string(error ? 0 : written.time_since_epoch().count()));
    }
    // Sixteen hex digits and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The folder of links to the files; empty when it cannot be made. Folders
// of earlier sets go.
std::string linkFolder(const std::vector<std::string>& files, const std::string& cacheFolder) {
    std::error_code error;
    fs::create_directories(cacheFolder, error);
    if (error) return {};
    std::string name = kLinkFolderPrefix + stampOf(files);
    fs::path folder = fs::path(cacheFolder) / name;
    for (const auto& entry : fs::directory_iterator(cacheFolder, error)) {
        std::string other = entry.path().filename().string();
        // Only entries with the prefix are removed, so what fontconfig itself stores in this
        // folder stays.
        if (other != name && other.rfind(kLinkFolderPrefix, 0) == 0) fs::remove_all(entry.path(), error);
    }
    error.clear();
    fs::create_directories(folder, error);
    if (error) return {};
    for (const auto& file : files) {
        fs::path link = folder / fs::path(file).filename();
        // A link that is already right is left alone: making it again would change the folder's
        // modification time, which fontconfig compares to decide whether its stored scan still
        // holds.
        if (fs::is_symlink(link, error) && fs::read_symlink(link, error) == fs::path(file)) continue;
        // create_symlink fails on a name that exists, so a link with another target has to go
        // first.
        fs::remove(link, error);
        fs::create_symlink(file, link, error);
        if (error) return {};
    }
    return folder.string();
}

// The faces read through the links name the links as their files; they are
// pointed at the files themselves (the links may go while the faces are in
// use) and put in the order of `files`, as adding the files one by one does.
void pointAtTheFiles(FcConfig* config, const std::vector<std::string>& files) {
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    if (!set) return;
    // The position in `files` of the file with the face's file name, or files.size() when none
    // matches. It compares names without folders, so it gives the same answer before and after the
    // path is replaced, which the sort below relies on.
    auto rank = [&](FcPattern* face) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch) return files.size();
        std::string name = fs::path(reinterpret_cast<const char*>(path)).filename().string();
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (fs::path(files[i]).filename() == name) return i;
        }
        return files.size();
    };
    for (int i = 0; i < set->nfont; ++i) {
        std::size_t file = rank(set->fonts[i]);
        if (file == files.size()) continue;
        // The edit is made on a copy because a pattern read from a stored scan can be shared with
        // fontconfig's cache. The copy takes over the slot, and the set's hold on the old pattern
        // is released.
        FcPattern* face = FcPatternDuplicate(set->fonts[i]);
        FcPatternDel(face, FC_FILE);
        FcPatternAddString(face, FC_FILE, reinterpret_cast<const FcChar8*>(files[file].c_str()));
        FcPatternDestroy(set->fonts[i]);
        set->fonts[i] = face;
    }
    // Stable, so the faces of one collection file keep their order among themselves; faces without
    // a match go last.
    std::stable_sort(set->fonts, set->fonts + set->nfont,
                     [&](FcPattern* a, FcPattern* b) { return rank(a) < rank(b); });
}

FcConfig* scanningConfig(const std::vector<std::string>& files) {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    for (const auto& file : files) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    return config;
}

}  // namespace

namespace FontConfigSetup {

std::string defaultCacheFolder() {
    return Sandbox::cachesPath() + "/fontconfig";
}

FcConfig* createConfig(const std::vector<std::string>& fontFiles, const std::string& cacheFolder) {
    std::string folder = cacheFolder.empty() ? std::string() : linkFolder(fontFiles, cacheFolder);
    if (folder.empty()) return scanningConfig(fontFiles);
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    std::string setup = "<fontconfig><cachedir>" + xmlEscaped(cacheFolder) + "</cachedir></fontconfig>";
    // The setup must be loaded before the folder is added, since adding it starts the scan and the
    // cache directory has to be known by then.
    bool ready = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(setup.c_str()), FcFalse) &&
                 FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
    if (ready) {
        pointAtTheFiles(config, fontFiles);
        return config;
    }
    // The half-prepared configuration is dropped and a fresh one made, so no face can be in it
    // twice.
    FcConfigDestroy(config);
    return scanningConfig(fontFiles);
}

}  // namespace FontConfigSetup
