#pragma once
// The steps of a `quavel --script` file, one a line:
//
//   wait SECONDS                  let the app run
//   tap X Y                       a finger taps the point
//   press X Y SECONDS             a finger rests on the point, then lifts
//   drag X1 Y1 X2 Y2 SECONDS      a finger moves in a straight line
//   scroll X Y DY                 the wheel scrolls what is under the point
//                                 DY points (positive: further down)
//   type TEXT                     the keyboard types the rest of the line
//   key NAME                      return, backspace or escape
//   shot FILE                     a PNG of the screen, as --screenshot takes
//   quit                          the app ends the regular way
//
// Points are in the main screen's coordinates. Blank lines and lines that
// start with "#" are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"

struct ScriptStep {
    enum class Kind { Wait, Tap, Press, Drag, Scroll, Type, Key, Shot, Quit };

    Kind kind = Kind::Wait;
    int line = 0;  // where the step stands in its script, from 1
    CGPoint point;  // tap, press, scroll, and where a drag starts
    CGPoint to;  // where a drag ends
    double seconds = 0;  // wait, press, drag
    double delta = 0;  // scroll
    std::string text;  // type: the text; key: the key's name; shot: the file
};

namespace ShellScript {

// Scripts are typed by hand; anything larger is a mistake.
inline constexpr std::size_t kMaximumScriptBytes = 1 << 20;

// One line; nullopt when it holds no step (blank or a comment). `error` is
// set when the line is not a step; then the answer is nullopt too.
std::optional<ScriptStep> parseLine(std::string_view line, int lineNumber, CGSize screen, std::string* error);

// A whole script; nullopt with `error` ("<source>:<line>: what is wrong")
// at the first line that is not a step.
std::optional<std::vector<ScriptStep>> parse(std::string_view text, const std::string& source, CGSize screen,
                                             std::string* error);

// How messages name the script at `path`.
std::string sourceName(const std::string& path);

// The script at `path` ("-": standard input, read to its end), parsed.
std::optional<std::vector<ScriptStep>> load(const std::string& path, CGSize screen, std::string* error);

}  // namespace ShellScript
