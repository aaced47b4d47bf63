#pragma once
// A file name that came from outside (a server's suggested download name)
// made safe to create inside one of our folders: only its last path
// component (after any "/" or "\"), without control characters, without
// leading dots (so never ".", "..", nor a hidden name such as the
// temporary files of our own writes), and at most 255 bytes without
// cutting a UTF-8 sequence. Empty when nothing usable is left.
#include <string>
#include <string_view>

std::string safeFileName(std::string_view name);
