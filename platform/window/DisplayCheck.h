#pragma once

#include <string>

namespace Platform
{

// Whether the environment asks for the display-less driver: VELA_HEADLESS set
// to anything but "" or "0", or the library's own driver variable naming one.
bool HeadlessRequested();

// For a program that shows a window: starts the video library and returns
// empty when there is a display to show it on (or none was wanted), else the
// one line to print before giving up.
std::string CheckDisplay(const std::string& program);

// The line for a program that found no display.
std::string NoDisplayLine(const std::string& program);

} // namespace Platform
