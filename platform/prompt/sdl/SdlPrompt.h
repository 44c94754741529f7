#pragma once

#include "platform/prompt/PromptBackend.h"

// The prompts in small windows of their own over the display library, each
// with its own event loop; without a display they fall back to the headless
// answers.
class SdlPrompt : public PromptBackend
{
public:
    static SdlPrompt& Instance();

    int ChooseLine(HWND owner, const std::string& caption,
                   const std::vector<std::string>& lines) override;
    bool EditText(HWND owner, const std::string& caption, std::string* text,
                  size_t maxLength) override;

private:
    SdlPrompt() = default;
};
