/*
 * Defines what a prompt backend must do; EditText gets the starting text in text and leaves the
 * edited one there when it returns true.
 */
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

// Shows the prompts of Prompt.h.
class PromptBackend
{
public:
    virtual ~PromptBackend() = default;
    virtual int ChooseLine(HWND owner, const std::string& caption,
                           const std::vector<std::string>& lines) = 0;
    virtual bool EditText(HWND owner, const std::string& caption, std::string* text,
                          size_t maxLength) = 0;
};
