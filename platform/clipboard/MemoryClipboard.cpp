/*
 * Keeps clipboard text in one string of the process, guarded by a mutex because threads other than
 * the video thread are sent here; empty text counts as none.
 */
#include "platform/clipboard/MemoryClipboard.h"

namespace Platform
{

MemoryClipboard& MemoryClipboard::Instance()
{
    static MemoryClipboard* instance = new MemoryClipboard();
    return *instance;
}

bool MemoryClipboard::HasText()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mText.empty();
}

std::string MemoryClipboard::Text()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mText;
}

void MemoryClipboard::SetText(const std::string& utf8)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mText = utf8;
}

} // namespace Platform
