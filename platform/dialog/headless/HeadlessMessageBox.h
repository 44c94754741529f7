#pragma once

#include "platform/dialog/MessageBoxBackend.h"

#include <mutex>
#include <string>

// Answers every box at once: the caption and text go to stderr, the answer is the one a
// test set, else OK for an OK box, Yes for yes/no and Cancel for retry/cancel. The last
// box is remembered for tests.
class HeadlessMessageBox : public MessageBoxBackend
{
public:
    static HeadlessMessageBox& Instance();

    int Show(HWND owner, const char* text, const char* caption, UINT flags) override;

    // 0 returns to the default answers.
    void SetAnswer(int answer);
    // Forgets the answer and the last box.
    void Reset();

    int Count() const;
    std::string LastCaption() const;
    std::string LastText() const;
    UINT LastFlags() const;

private:
    HeadlessMessageBox() = default;

    mutable std::mutex mLock;
    int mAnswer = 0;
    int mCount = 0;
    std::string mLastCaption;
    std::string mLastText;
    UINT mLastFlags = 0;
};
