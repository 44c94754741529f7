/*
 * Picks a backend anew for each prompt, so a change of environment or backend counts from the next
 * one, and checks what the backend answers before the caller sees it.
 */
#include "platform/prompt/Prompt.h"

#include "platform/prompt/PromptBackend.h"
#include "platform/prompt/headless/HeadlessPrompt.h"

#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<PromptBackend*> displayBackend{nullptr};

// A variable that is present but empty counts as not set.
bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

PromptBackend& Backend()
{
    PromptBackend* backend = displayBackend;
    const bool headless = Set("VELA_HEADLESS") || (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"));
    if (backend == nullptr || headless)
        return HeadlessPrompt::Instance();
    return *backend;
}
} // namespace

int PlatformPromptList(HWND owner, const std::string& caption,
                       const std::vector<std::string>& lines)
{
    const int chosen = Backend().ChooseLine(owner, caption, lines);
    // With 3 lines, only 0 to 2 pass; an answer of 3 or -5 becomes -1.
    return chosen >= 0 && static_cast<size_t>(chosen) < lines.size() ? chosen : -1;
}

bool PlatformPromptText(HWND owner, const std::string& caption, std::string* text, size_t maxLength)
{
    if (text == nullptr)
        return false;
    // The backend edits a copy, so the caller's text is unchanged when the prompt is cancelled.
    std::string edited = *text;
    if (!Backend().EditText(owner, caption, &edited, maxLength))
        return false;
    if (edited.size() > maxLength)
        edited.resize(maxLength);
    *text = edited;
    return true;
}

void PlatformSetPromptBackend(PromptBackend* backend)
{
    displayBackend = backend;
}
