#pragma once

#include "platform/prompt/PromptBackend.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Answers every prompt at once with what a test set: by default the list is
// closed without a choice and the text is cancelled. The last prompt is kept
// for tests.
class HeadlessPrompt : public PromptBackend
{
public:
    static HeadlessPrompt& Instance();

    int ChooseLine(HWND owner, const std::string& caption,
                   const std::vector<std::string>& lines) override;
    bool EditText(HWND owner, const std::string& caption, std::string* text,
                  size_t maxLength) override;

    // The index to pick; -1 closes the list.
    void SetListAnswer(int index);
    // The text to confirm; none cancels.
    void SetTextAnswer(std::optional<std::string> text);
    // Forgets the answers and the last prompt.
    void Reset();

    int Count() const;
    std::string LastCaption() const;
    std::vector<std::string> LastLines() const;
    std::string LastStartingText() const;

private:
    HeadlessPrompt() = default;

    mutable std::mutex mLock;
    int mListAnswer = -1;
    std::optional<std::string> mTextAnswer;
    int mCount = 0;
    std::string mLastCaption;
    std::vector<std::string> mLastLines;
    std::string mLastStartingText;
};
