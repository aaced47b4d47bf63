#pragma once
// The picture the screen shows: every visible window, back to front, over
// black, the size of the main screen's bounds.
#include <string>
#include <vector>

#include "FrameCompositor.h"
#include "UIImage.h"

namespace ScreenImage {

// At `scale` pixels per point (0: the main screen's scale). Lays out what
// waits for layout first.
UIImagePtr render(double scale = 0);

// The visible windows as the frame compositor lays them on the screen.
std::vector<FrameCompositor::Window> visibleWindows();

// Writes `image` as a PNG file, whole or not at all; false (with `error`
// set) when it cannot.
bool writePNG(const UIImage& image, const std::string& path, std::string* error);

// What --screenshot and a script's "shot" write: the screen at its own
// scale as a PNG at `path`. False (with `error` set) when the app shows no
// key window yet or the picture cannot be made or written.
bool writeScreenshot(const std::string& path, std::string* error);

}  // namespace ScreenImage
