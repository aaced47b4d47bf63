/*
 * Turns script text into checked steps before any of them is played. load reads a file or standard
 * input into one string, parse cuts it into lines, and parseLine builds a step from each line,
 * with a StepReader converting the numeric values and writing the first problem into the caller's
 * error string. parse puts the source and line number in front of that problem and gives up all
 * steps gathered so far. An empty answer from parseLine can mean a skipped line or a bad one, so
 * the error string has to be read to tell them apart.
 */
#include "ShellScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "UTF16.h"

namespace {

// A carriage return counts as a blank, so lines that end in CR LF read like the others. The
// newline is missing because parse has already cut the text there.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The first word of `text` and what follows it (with the blanks between).
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    auto end = text.find_first_of(kBlanks);
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), text.substr(end)};
}

// Trimming before each round swallows runs of blanks, so "  10   20" gives "10" and "20" and no
// empty word between them. The words are views into `text`, which has to outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    for (text = trimmed(text); !text.empty(); text = trimmed(text)) {
        auto [word, rest] = firstWord(text);
        found.push_back(word);
        text = rest;
    }
    return found;
}

// Reads the values of one step, setting `error` at the first bad one.
class StepReader {
public:
    StepReader(std::string_view step, std::vector<std::string_view> values, CGSize screen, std::string* error)
        : step_(step), values_(std::move(values)), screen_(screen), error_(error) {}

    // Whether the step has exactly the values its `usage` names.
    bool expect(std::size_t count, std::string_view usage) {
        // This check has to pass before number, seconds or point is called, since those index
        // values_ directly.
        if (values_.size() == count) return true;
        return fail(std::string(step_) + " takes " + std::string(usage) + ", not " + describeCount());
    }
    std::optional<double> number(std::size_t index, std::string_view name) {
        std::string_view text = values_[index];
        double value = 0;
        auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so "3px" parses as 3 and is
        // caught only by comparing `end`. It also accepts "inf" and "nan", which isfinite turns
        // away.
        if (status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            fail(std::string(step_) + ": " + std::string(name) + " must be a number, not \"" + std::string(text) + "\"");
            return std::nullopt;
        }
        return value;
    }
    std::optional<double> seconds(std::size_t index) {
        auto value = number(index, "SECONDS");
        if (value && *value < 0) {
            fail(std::string(step_) + ": SECONDS must not be negative, not " + std::string(values_[index]));
            return std::nullopt;
        }
        return value;
    }
    // A point of the screen from the values at `index` and `index + 1`.
    std::optional<CGPoint> point(std::size_t index, std::string_view xName, std::string_view yName) {
        // A bad x ends the reading, so its message is not overwritten by one about y.
        auto x = coordinate(index, xName, screen_.width);
        if (!x) return std::nullopt;
        auto y = coordinate(index + 1, yName, screen_.height);
        if (!y) return std::nullopt;
        return CGPointMake(*x, *y);
    }

private:
    std::optional<double> coordinate(std::size_t index, std::string_view name, double limit) {
        auto value = number(index, name);
        // Both edges belong to the screen: with a width of 320, the values 0 and 320 pass and
        // 320.5 is refused. An empty value has its message from number already.
        if (value && (*value < 0 || *value > limit)) {
            std::ostringstream message;
            // The stream writes a limit of 320 as "320", where std::to_string would give
            // "320.000000".
            message << step_ << ": " << name << " " << values_[index] << " is outside the screen (0 to " << limit
                    << ")";
            fail(message.str());
            return std::nullopt;
        }
        return value;
    }
    std::string describeCount() const {
        if (values_.empty()) return "nothing";
        return std::to_string(values_.size()) + (values_.size() == 1 ? " value" : " values");
    }
    // Returns false so that expect can report and answer in one statement.
    bool fail(const std::string& message) {
        if (error_) *error_ = message;
        return false;
    }

    std::string_view step_;
    std::vector<std::string_view> values_;
    CGSize screen_;
    std::string* error_;
};

std::optional<ScriptStep> failed(std::string* error, const std::string& message) {
    if (error) *error = message;
    return std::nullopt;
}

}  // namespace

namespace ShellScript {

std::optional<ScriptStep> parseLine(std::string_view line, int lineNumber, CGSize screen, std::string* error) {
    // A message left from an earlier call would make a blank line or comment look like a bad step.
    if (error) error->clear();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') return std::nullopt;

    auto [name, rest] = firstWord(content);
    ScriptStep step;
    step.line = lineNumber;
    StepReader values(name, words(rest), screen, error);
    // Captures `step` by reference, so it hands back the fields as they stand when it is called.
    auto done = [&](bool ok) { return ok ? std::optional<ScriptStep>(step) : std::nullopt; };

    if (name == "wait") {
        step.kind = ScriptStep::Kind::Wait;
        if (!values.expect(1, "SECONDS")) return std::nullopt;
        auto seconds = values.seconds(0);
        step.seconds = seconds.value_or(0);
        return done(seconds.has_value());
    }
    if (name == "tap" || name == "press") {
        bool press = name == "press";
        step.kind = press ? ScriptStep::Kind::Press : ScriptStep::Kind::Tap;
        if (!values.expect(press ? 3 : 2, press ? "X Y SECONDS" : "X Y")) return std::nullopt;
        auto point = values.point(0, "X", "Y");
        if (!point) return std::nullopt;
        step.point = *point;
        if (!press) return step;
        auto seconds = values.seconds(2);
        step.seconds = seconds.value_or(0);
        return done(seconds.has_value());
    }
    if (name == "drag") {
        step.kind = ScriptStep::Kind::Drag;
        if (!values.expect(5, "X1 Y1 X2 Y2 SECONDS")) return std::nullopt;
        auto from = values.point(0, "X1", "Y1");
        // Each read waits for the one before it, which keeps the first error message in place. A
        // value in `seconds` therefore also proves that `from` and `to` hold one, so they can be
        // dereferenced below.
        auto to = from ? values.point(2, "X2", "Y2") : std::nullopt;
        auto seconds = to ? values.seconds(4) : std::nullopt;
        if (!seconds) return std::nullopt;
        step.point = *from;
        step.to = *to;
        step.seconds = *seconds;
        return step;
    }
    if (name == "scroll") {
        step.kind = ScriptStep::Kind::Scroll;
        if (!values.expect(3, "X Y DY")) return std::nullopt;
        auto point = values.point(0, "X", "Y");
        // DY is read as a plain number because it is a distance: it may be negative or larger than
        // the screen.
        auto delta = point ? values.number(2, "DY") : std::nullopt;
        if (!delta) return std::nullopt;
        step.point = *point;
        step.delta = *delta;
        return step;
    }
    if (name == "type") {
        step.kind = ScriptStep::Kind::Type;
        // The text is the rest of the line after one blank, spaces and all.
        std::string_view text = rest.empty() ? rest : rest.substr(1);
        if (text.empty()) return failed(error, "type takes the TEXT to type");
        if (!UTF16::isValidUTF8(text)) return failed(error, "type: the text is not valid UTF-8");
        step.text = std::string(text);
        return step;
    }
    if (name == "key") {
        step.kind = ScriptStep::Kind::Key;
        if (!values.expect(1, "a NAME (return, backspace or escape)")) return std::nullopt;
        // expect has made sure that `rest` holds a single word, so trimming it leaves just the
        // key's name.
        step.text = std::string(trimmed(rest));
        if (step.text != "return" && step.text != "backspace" && step.text != "escape")
            return failed(error, "key: unknown key \"" + step.text + "\" (return, backspace or escape)");
        return step;
    }
    if (name == "shot") {
        step.kind = ScriptStep::Kind::Shot;
        // The whole rest of the line is the file, so a path may have blanks inside it.
        step.text = std::string(trimmed(rest));
        if (step.text.empty()) return failed(error, "shot takes the FILE to write");
        return step;
    }
    if (name == "quit") {
        step.kind = ScriptStep::Kind::Quit;
        if (!values.expect(0, "nothing")) return std::nullopt;
        return step;
    }
    return failed(error, "unknown step \"" + std::string(name) +
                             "\" (wait, tap, press, drag, scroll, type, key, shot or quit)");
}

std::optional<std::vector<ScriptStep>> parse(std::string_view text, const std::string& source, CGSize screen,
                                             std::string* error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read: substr(0, npos) takes all that is left, and
        // the empty rest ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        std::string problem;
        auto step = parseLine(line, lineNumber, screen, &problem);
        if (!problem.empty()) {
            if (error) *error = source + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        if (step) steps.push_back(std::move(*step));
    }
    // A script with nothing but blank lines and comments gives an empty list, not a failure.
    return steps;
}

std::string sourceName(const std::string& path) { return path == "-" ? "standard input" : path; }

std::optional<std::vector<ScriptStep>> load(const std::string& path, CGSize screen, std::string* error) {
    bool standardInput = path == "-";
    std::ifstream file;
    if (!standardInput) {
        file.open(path, std::ios::binary);
        if (!file) {
            if (error) *error = "cannot read the script " + path;
            return std::nullopt;
        }
    }
    std::istream& in = standardInput ? std::cin : file;
    std::string text;
    char buffer[4096];
    // The last block is usually short, which makes read fail although bytes arrived; gcount keeps
    // them. A file of 5000 bytes comes as 4096 and then 904, and the next round, with a count of
    // 0, ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so input that never ends is given up at most one buffer past
        // the limit.
        if (text.size() > kMaximumScriptBytes) {
            if (error) *error = "the script " + path + " is larger than 1 MiB";
            return std::nullopt;
        }
    }
    // Reaching the end also sets the fail state; only bad() tells a real read error from it.
    if (in.bad()) {
        if (error) *error = "cannot read the script " + path;
        return std::nullopt;
    }
    return parse(text, sourceName(path), screen, error);
}

}  // namespace ShellScript
