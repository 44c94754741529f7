/*
 * Declares the clipboard backend that holds its text inside the process, for use where the
 * desktop's cannot serve.
 */
#pragma once

#include "platform/clipboard/ClipboardBackend.h"

#include <mutex>

namespace Platform
{

class MemoryClipboard : public ClipboardBackend
{
public:
    static MemoryClipboard& Instance();

    bool HasText() override;
    std::string Text() override;
    void SetText(const std::string& utf8) override;

private:
    std::mutex mMutex;
    std::string mText;
};

} // namespace Platform
