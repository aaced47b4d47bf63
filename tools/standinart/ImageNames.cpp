/*
 * Works out which image names exist as files and which the C++ sources ask for, so that a caller
 * can compare the two. Both sides walk folders through forEachFile and keep the first path met for
 * a key, so the order of the folders decides which path is reported. The source side is a text
 * scan, not a parse: imageNamesInSource finds the calls, firstArgument cuts out the argument,
 * tokens splits it, and addConstant looks up the constants named in it. Commented-out calls
 * therefore count too.
 */
#include "ImageNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

namespace StandInArt {

namespace {

// A file's scale suffix "@Nx" at the end of its base name, or 0.
int scaleSuffix(const std::string& base) {
    if (base.size() < 3 || base.back() != 'x') return 0;
    const char digit = base[base.size() - 2];
    // One digit is all a suffix may hold: in "a@10x" the third character from the end is '1', not
    // '@', so it counts as no suffix.
    if (base[base.size() - 3] != '@' || digit < '1' || digit > '9') return 0;
    return digit - '0';
}

std::string withoutExtension(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Calls `visit` with every file under `folders` whose extension is one of
// `extensions`, in a stable order (sorted, so "the first" is the same on
// every run).
void forEachFile(const std::vector<std::string>& folders, std::initializer_list<std::string_view> extensions,
                 const std::function<void(const std::filesystem::path&)>& visit) {
    for (const std::string& folder : folders) {
        std::vector<std::filesystem::path> paths;
        std::error_code error;
        // A folder that cannot be opened gives no files, since this error_code form reports the
        // failure instead of throwing.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if (!it->is_regular_file()) continue;
            // The match is exact, so ".PNG" does not pass for ".png".
            for (std::string_view wanted : extensions)
                if (extension == wanted) paths.push_back(it->path());
        }
        // Sorting is within one folder; the folders keep the caller's order, so callers that keep
        // the first hit prefer earlier folders.
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) visit(path);
    }
}

// Skips the string or character literal that starts at `at`; the index of
// its closing quote.
size_t skipLiteral(const std::string& text, size_t at) {
    const char quote = text[at];
    // A backslash skips the character after it, so an escaped quote does not end the literal. An
    // unclosed literal returns an index at or past the end, which ends the callers' loops too.
    for (++at; at < text.size() && text[at] != quote; ++at)
        if (text[at] == '\\') ++at;
    return at;
}

// The first argument of the call whose '(' is at `open`: the text up to the
// first comma outside nested brackets, or to the call's closing ')'.
std::string firstArgument(const std::string& source, size_t open) {
    int depth = 0;
    // The bracket at `open` brings the depth to 1, so only a comma at depth 1 separates arguments:
    // in (pick(a, "x"), 2) the comma inside pick is at depth 2, and the result is pick(a, "x").
    for (size_t at = open; at < source.size(); ++at) {
        const char c = source[at];
        if (c == '"' || c == '\'') {
            at = skipLiteral(source, at);
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && --depth == 0) {
            return source.substr(open + 1, at - open - 1);
        } else if (c == ',' && depth == 1) {
            return source.substr(open + 1, at - open - 1);
        }
    }
    return {};
}

// The literals of `text`, and the words outside them.
struct Tokens {
    std::vector<std::string> literals;
    std::vector<std::string> words;
    bool joined = false;  // a '+' outside the literals: a name built at run time
};

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

Tokens tokens(const std::string& text) {
    Tokens found;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            const size_t end = skipLiteral(text, at);
            found.literals.push_back(text.substr(at + 1, end - at - 1));
            at = end;
        } else if (c == '\'') {
            at = skipLiteral(text, at);
        } else if (c == '+') {
            found.joined = true;
        } else if (isWordChar(c)) {
            size_t end = at;
            while (end < text.size() && isWordChar(text[end])) ++end;
            found.words.push_back(text.substr(at, end - at));
            // Stops on the word's last character, because the loop's own ++at moves past it.
            at = end - 1;
        }
    }
    return found;
}

bool isConstantName(const std::string& word) {
    return word.size() > 1 && word[0] == 'k' && std::isupper(static_cast<unsigned char>(word[1]));
}

// The literals a k-constant of the file is initialised with
// (`kTickImage = "tick"`, `kIcons[] = {"a", "b"}`).
void addConstant(const std::string& source, const std::string& constant, std::set<std::string>& names) {
    for (size_t at = source.find(constant); at != std::string::npos; at = source.find(constant, at + 1)) {
        const size_t after = at + constant.size();
        // Skips a hit inside a longer word, such as kTick in kTickImage.
        if ((at > 0 && isWordChar(source[at - 1])) || (after < source.size() && isWordChar(source[after]))) continue;
        size_t next = source.find_first_not_of(" \t\n", after);
        if (next != std::string::npos && source[next] == '[') {
            next = source.find(']', next);
            if (next != std::string::npos) next = source.find_first_not_of(" \t\n", next + 1);
        }
        // A mere use of the constant, or a comparison with ==, is passed over; the search goes on
        // to a place where '=' follows.
        if (next == std::string::npos || source[next] != '=' || source.compare(next, 2, "==") == 0) continue;
        const size_t end = source.find(';', next);
        const Tokens value = tokens(source.substr(next + 1, end == std::string::npos ? std::string::npos : end - next - 1));
        if (value.joined) return;
        for (const std::string& literal : value.literals)
            if (!literal.empty()) names.insert(literal);
        return;
    }
}

}  // namespace

std::string imageBaseName(const std::string& fileName) {
    std::string base = withoutExtension(fileName);
    if (scaleSuffix(base)) base.resize(base.size() - 3);
    return base;
}

int imageFileScale(const std::string& fileName) {
    const int scale = scaleSuffix(withoutExtension(fileName));
    return scale ? scale : 1;
}

std::map<std::string, std::string> bundleImageFiles(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> files;
    forEachFile(folders, {".png", ".jpg", ".jpeg"}, [&](const std::filesystem::path& path) {
        // emplace leaves an existing entry alone, so the first path found stays.
        files.emplace(path.filename().string(), path.string());
    });
    return files;
}

std::map<std::string, std::string> bundleImageNames(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> names;
    for (const auto& [file, path] : bundleImageFiles(folders)) names.emplace(imageBaseName(file), path);
    return names;
}

std::set<std::string> imageNamesInSource(const std::string& source) {
    static const std::string kCall = "imageNamed";
    std::set<std::string> names;
    for (size_t at = source.find(kCall); at != std::string::npos; at = source.find(kCall, at + 1)) {
        if (at > 0 && isWordChar(source[at - 1])) continue;
        size_t open = at + kCall.size();
        if (source.compare(open, 9, "WhenReady") == 0) open += 9;
        open = source.find_first_not_of(" \t\n", open);
        // Drops longer names such as imageNamedOther( and mentions that are not calls.
        if (open == std::string::npos || source[open] != '(') continue;
        const Tokens argument = tokens(firstArgument(source, open));
        // In "icon_VIP" + level the literal is only a piece of a name, so taking it would report
        // an image nobody asks for.
        if (argument.joined) continue;
        for (const std::string& literal : argument.literals)
            if (!literal.empty()) names.insert(literal);
        // Searched in this source only; a constant initialised elsewhere adds nothing.
        for (const std::string& word : argument.words)
            if (isConstantName(word)) addConstant(source, word, names);
    }
    return names;
}

std::map<std::string, std::string> imageNamesInSources(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> names;
    forEachFile(folders, {".cpp", ".h"}, [&](const std::filesystem::path& path) {
        // An unreadable file leaves the text empty and so adds no names.
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        for (const std::string& name : imageNamesInSource(text.str())) names.emplace(name, path.string());
    });
    return names;
}

}  // namespace StandInArt
