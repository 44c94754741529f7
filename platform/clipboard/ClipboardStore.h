#pragma once

#include "platform/Types.h"

#include <map>
#include <mutex>
#include <string>

namespace Platform
{

// The state between OpenClipboard and CloseClipboard, and the blocks the clipboard holds.
class ClipboardStore
{
public:
    static ClipboardStore& Instance();

    bool Open(HWND owner);
    bool Close();
    bool Empty();
    HANDLE Set(UINT format, HANDLE memory);
    HANDLE Get(UINT format);
    bool Available(UINT format);

private:
    void Hold(UINT format, HANDLE memory);
    void Publish();
    HANDLE MakeBlock(const void* data, size_t bytes);

    std::recursive_mutex mMutex;
    bool mOpen = false;
    bool mChanged = false;
    std::map<UINT, HANDLE> mBlocks;
    std::string mPublished; // the UTF-8 text last given to the desktop
};

} // namespace Platform
