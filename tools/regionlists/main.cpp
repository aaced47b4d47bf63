// Writes the bundle's region lists from the division lists of the pinned
// npm package: `quavel_regionlists DATA_FOLDER RESOURCES_FOLDER`.
//
// DATA_FOLDER holds provinces.json ([{code, name}]), cities.json ([{code,
// name, provinceCode}]) and areas.json ([{code, name, cityCode,
// provinceCode}]), each in the national code order, with the short codes of
// their level ("11", "1101", "110101"). The property lists carry six-digit
// codes: "province" is [{name, code, cities: [{name, code, province_code}]}]
// and "area" maps a city's code to [{code, name, city_code}].
//
// The four municipalities are named without their "市" ("北京"), as the
// address form tells them apart by that name, and have one city of their
// full name ("北京市") holding every area of the lists' "市辖区" and "县".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Json.h"
#include "JsonParsing.h"
#include "PropertyList.h"

namespace {

const std::set<std::string> kMunicipalities{"11", "12", "31", "50"};

std::optional<Json> readList(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json list = JsonParsing::parse(text.str());
    if (!in || list.is_discarded() || !list.is_array()) {
        std::fprintf(stderr, "quavel_regionlists: %s is not a JSON list\n", path.c_str());
        return std::nullopt;
    }
    return list;
}

std::string text(const Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string sixDigits(std::string code) {
    code.resize(6, '0');
    return code;
}

std::string withoutTrailingShi(const std::string& name) {
    static const std::string shi = "市";
    if (name.size() > shi.size() && name.compare(name.size() - shi.size(), shi.size(), shi) == 0)
        return name.substr(0, name.size() - shi.size());
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quavel_regionlists DATA_FOLDER RESOURCES_FOLDER\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const std::filesystem::path resources = argv[2];
    auto provinces = readList(data / "provinces.json");
    auto cities = readList(data / "cities.json");
    auto areas = readList(data / "areas.json");
    if (!provinces || !cities || !areas) return 1;

    // A municipality's areas all go to the one city named after it.
    std::map<std::string, std::string> cityOfShortCode;  // short city code -> six-digit code in the lists
    Json provinceList = Json::array();
    for (const Json& province : *provinces) {
        const std::string code = text(province, "code");
        const std::string name = text(province, "name");
        const bool municipality = kMunicipalities.count(code) > 0;
        Json entry = {{"name", municipality ? withoutTrailingShi(name) : name},
                      {"code", sixDigits(code)},
                      {"cities", Json::array()}};
        for (const Json& city : *cities) {
            if (text(city, "provinceCode") != code) continue;
            const std::string cityCode = sixDigits(text(city, "code"));
            if (municipality && !entry["cities"].empty()) {
                cityOfShortCode[text(city, "code")] = entry["cities"][0]["code"].get<std::string>();
                continue;
            }
            cityOfShortCode[text(city, "code")] = cityCode;
            entry["cities"].push_back(
                {{"name", municipality ? name : text(city, "name")}, {"code", cityCode}, {"province_code", sixDigits(code)}});
        }
        provinceList.push_back(std::move(entry));
    }

    Json areaList = Json::object();
    for (const Json& area : *areas) {
        const auto city = cityOfShortCode.find(text(area, "cityCode"));
        if (city == cityOfShortCode.end()) continue;
        Json& list = areaList[city->second];
        if (list.is_null()) list = Json::array();
        list.push_back({{"code", text(area, "code")}, {"name", text(area, "name")}, {"city_code", city->second}});
    }

    std::error_code error;
    std::filesystem::create_directories(resources, error);
    if (!PropertyList::writeFile((resources / "province.plist").string(), provinceList) ||
        !PropertyList::writeFile((resources / "area.plist").string(), areaList)) {
        std::fprintf(stderr, "quavel_regionlists: cannot write the lists into %s\n", resources.c_str());
        return 1;
    }
    return 0;
}
