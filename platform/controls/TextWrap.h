#pragma once

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Platform
{

// One line of laid-out text: the characters it shows, without the line end after them.
struct WrappedLine
{
    size_t start = 0;
    size_t length = 0;
};

// Lays the text out in lines no wider than `width` pixels in the context's font: a line ends
// at CR LF (or a lone LF) and before a word that would not fit; a word wider than a whole
// line is cut between characters. There is always at least one line.
std::vector<WrappedLine> WrapText(HDC context, const std::string& text, int32_t width);

// The width in pixels of part of the text.
int32_t TextWidth(HDC context, const std::string& text, size_t start, size_t length);

// The line that shows the character index (a caret there).
size_t LineOfIndex(const std::vector<WrappedLine>& lines, size_t index);

// The index nearest to x pixels into the line.
size_t IndexAtX(HDC context, const std::string& text, const WrappedLine& line, int32_t x);

} // namespace Platform
