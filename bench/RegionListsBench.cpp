// The delivery address's region lists: loading the bundle's "province" and
// "area" property lists into the address manager's records (as the form
// does each time it opens) beside libplist alone parsing the same two
// files from memory into its own nodes.
//
//   bench_RegionListsBench [--rounds=N]
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BenchRatio.h"
#include "NSBundle.h"
#include "UI/PersonalCenter/Model/ZUVAddressManager.h"

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool libplistParses(const std::string& path) {
    const std::string text = fileText(path);
    plist_t root = nullptr;
    plist_from_memory(text.data(), static_cast<uint32_t>(text.size()), &root);
    const bool parsed = root != nullptr;
    plist_free(root);
    return parsed;
}

}  // namespace

int main(int argc, char** argv) {
    const auto bundle = NSBundle::mainBundle();
    const std::string province = bundle->pathForResource("province", "plist");
    const std::string area = bundle->pathForResource("area", "plist");
    if (province.empty() || area.empty()) {
        std::fprintf(stderr, "RegionListsBench: the region lists are not built\n");
        return 1;
    }
    BenchRatio::add({.figure = "load both region lists, records / libplist",
                     .measured = {.work = [] { return !ZUVAddressManager::prepareData().provinces.empty(); }},
                     .baseline = {.work = [&] { return libplistParses(province) && libplistParses(area); }},
                     .goal = 1.5,
                     .iterations = 5});
    return BenchRatio::runAll(argc, argv, "RegionListsBench");
}
