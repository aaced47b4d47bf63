/*
 * Turns the art table's text into checked rows, collecting faults as it goes instead of stopping
 * at the first. parseArtTable cuts off comments, splits each line into words and hands them to
 * readRow, which fills the row with the help of the small parsers; those return nullopt for bad
 * text, and readRow makes a message of it. A row is stored only when all its checks pass and its
 * name and scale are new, so drawing code can build on the ranges enforced here.
 */
#include "ArtTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "ImageNames.h"

namespace StandInArt {

namespace {

// The largest side in points a row may ask for (the launch pictures).
constexpr double kLargestSide = 2400;

// A number written in full ("3.5").
std::optional<double> parseNumber(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        // stod stops at the first character it cannot use, so the count read must equal the
        // length: "12pt" reads 2 of 4 characters and is refused. Empty text throws and lands in
        // the catch.
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Two numbers with `separator` between them, each written in full
// ("12x20", "72-164").
std::optional<std::pair<double, double>> parseNumberPair(const std::string& text, char separator) {
    const auto at = text.find(separator);
    if (at == std::string::npos || at == 0) return std::nullopt;
    const auto first = parseNumber(text.substr(0, at));
    const auto second = parseNumber(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    return std::make_pair(*first, *second);
}

std::optional<std::pair<double, double>> parseSize(const std::string& text) {
    const auto size = parseNumberPair(text, 'x');
    if (!size) return std::nullopt;
    const auto [width, height] = *size;
    // Written as a negated condition because stod also accepts "nan", for which every comparison
    // is false; testing for width <= 0 would let it through.
    if (!(width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide)) return std::nullopt;
    return size;
}

std::optional<ArtKind> parseKind(const std::string& text) {
    if (text == "icon") return ArtKind::Icon;
    if (text == "pill") return ArtKind::Pill;
    if (text == "photo") return ArtKind::Photo;
    if (text == "rays") return ArtKind::Rays;
    if (text == "ring") return ArtKind::Ring;
    return std::nullopt;
}

// "TOP-BOTTOM" in points, a band of some height inside `height`.
std::optional<std::pair<double, double>> parseBand(const std::string& text, double height) {
    const auto band = parseNumberPair(text, '-');
    if (!band) return std::nullopt;
    const auto [top, bottom] = *band;
    if (!(top >= 0 && top < bottom && bottom <= height)) return std::nullopt;
    return band;
}

// Fills `row` from its words; the fault otherwise.
std::optional<std::string> readRow(const std::vector<std::string>& words, ArtRow& row) {
    if (words.size() < 5) return "a row needs a path, a size, a kind, a subject and a colour";
    row.path = words[0];
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the file name.
    const std::string file = row.path.substr(row.path.rfind('/') + 1);
    row.name = imageBaseName(file);
    row.scale = imageFileScale(file);
    // The renderer appends this path to its output folder: ".." could climb out of it, and an
    // absolute path would replace it. The name is empty for a path that ends in '/' or is a bare
    // suffix.
    if (row.name.empty() || row.path.find("..") != std::string::npos || row.path.front() == '/')
        return "bad picture path " + row.path;
    const auto size = parseSize(words[1]);
    if (!size) return "bad size " + words[1] + " (WIDTHxHEIGHT in points)";
    row.width = size->first;
    row.height = size->second;
    const auto kind = parseKind(words[2]);
    if (!kind) return "unknown kind " + words[2] + " (icon, pill, photo, rays or ring)";
    row.kind = *kind;
    row.subject = words[3] == "-" ? "" : words[3];
    if (row.subject.empty() && row.kind != ArtKind::Photo) return "an icon or pill needs a subject";
    const auto colour = parseColour(words[4]);
    if (!colour) return "bad colour " + words[4];
    row.colour = *colour;
    for (size_t index = 5; index < words.size(); ++index) {
        const std::string& option = words[index];
        const auto equals = option.find('=');
        // For an option without '=', npos makes the key the whole word and the value empty, so a
        // bare "ground" fails as a bad colour.
        const std::string key = option.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
        if (key == "ground") {
            row.ground = parseColour(value);
            if (!row.ground) return "bad colour " + value;
        } else if (key == "pad") {
            try {
                row.padding = std::stod(value);
            } catch (const std::exception&) {
                return "bad padding " + value;
            }
            // Both margins come off the shorter side: at 24x20, pad=9 leaves 2 points and pad=10
            // is refused.
            if (!(row.padding >= 0) || 2 * row.padding >= std::min(row.width, row.height))
                return "padding " + value + " leaves no room";
        } else if (option == "fit") {
            row.fit = true;
        } else if (key == "glyph") {
            row.glyph = value;
        } else if (key == "text") {
            row.textBand = parseBand(value, row.height);
            if (!row.textBand) return "bad text band " + value + " (TOP-BOTTOM inside the picture)";
        } else {
            return "unknown option " + option;
        }
    }
    // Checked after the loop, since options may come in any order and only now is it known whether
    // ground was given.
    if (row.kind == ArtKind::Pill && !row.ground) return "a pill needs ground=COLOUR";
    if (row.textBand && row.kind != ArtKind::Photo) return "only a photo has a text band";
    if (row.kind == ArtKind::Rays && (row.subject.size() != 1 || row.subject[0] < '1' || row.subject[0] > '9'))
        return "rays need their frame, 1 to 9";
    if (row.kind == ArtKind::Ring) {
        const auto width = parseNumber(row.subject);
        // At 40x40 a width of 19 passes, while 20 would close the hole and is refused.
        if (!width || !(*width > 0 && 2 * *width < std::min(row.width, row.height)))
            return "a ring needs its width in points, less than its radius";
        row.ringWidth = *width;
    }
    return std::nullopt;
}

}  // namespace

// lround takes halves away from zero: 3.5 points at scale 3 are 10.5, so 11 pixels.
int ArtRow::pixelWidth() const { return static_cast<int>(std::lround(width * scale)); }
int ArtRow::pixelHeight() const { return static_cast<int>(std::lround(height * scale)); }

std::optional<std::uint32_t> parseColour(const std::string& text) {
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Checked first because stoul would also take a sign, leading blanks or "0x"; the at most 8
    // hex digits left fit 32 bits.
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    std::uint32_t value = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    return text.size() == 6 ? (value << 8 | 0xFF) : value;
}

ArtTable parseArtTable(const std::string& text) {
    ArtTable table;
    std::map<std::string, int> seen;  // name -> line
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;
        ArtRow row;
        row.line = number;
        if (auto fault = readRow(words, row)) {
            table.errors.push_back(std::to_string(number) + ": " + *fault);
            continue;
        }
        // The key leaves out the folder: A/tick@2x and B/tick@2x clash, tick@2x and tick@3x do
        // not. A row that failed above never gets here, so it reserves no name.
        auto [it, inserted] = seen.emplace(row.name + "@" + std::to_string(row.scale), number);
        if (!inserted) {
            table.errors.push_back(std::to_string(number) + ": " + row.name + " is drawn already on line " +
                                   std::to_string(it->second));
            continue;
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace StandInArt
