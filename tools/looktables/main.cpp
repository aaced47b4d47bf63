// Bakes the colour looks of the recording screen into their tables:
//
//   quavel_looktables FOLDER
//
// writes FOLDER/Look01_table.png ... FOLDER/Look18_table.png (LookTable.h
// describes the pictures).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ImageCodec.h"
#include "LookRecipes.h"
#include "LookTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const LookRecipe& look : LookRecipes::all()) {
        auto table = LookTable::fromFunction([&](double r, double g, double b) { return look.apply(r, g, b); });
        auto image = table.image();
        auto png = image ? ImageCodec::encodePNG(*image) : std::vector<std::uint8_t>{};
        std::filesystem::path path = folder / (look.name + "_table.png");
        // Through a temporary file, so a reader never sees half a table.
        std::filesystem::path temporary = path;
        temporary += ".part";
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        if (png.empty() || !out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
        std::filesystem::rename(temporary, path, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], path.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
