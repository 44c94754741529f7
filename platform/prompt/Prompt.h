#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

class PromptBackend;

// Two small modal prompts of the program's own for the developer functions:
// a list to pick one line from, and one line of text to type. Without a
// display (or with VELA_HEADLESS set) the headless backend answers at once.

// The index of the line picked (double-click or Enter), or -1 when the prompt
// was closed without one.
int PlatformPromptList(HWND owner, const std::string& caption,
                       const std::vector<std::string>& lines);

// The text comes in as the starting text, all of it selected; true when it was
// confirmed with OK, and then it holds at most maxLength characters.
bool PlatformPromptText(HWND owner, const std::string& caption, std::string* text,
                        size_t maxLength);

// The backend used when a display exists; null goes back to the headless one.
void PlatformSetPromptBackend(PromptBackend* backend);
