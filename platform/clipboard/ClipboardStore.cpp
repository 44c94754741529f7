/*
 * Keeps the clipboard's memory blocks by format and exchanges their text with the active backend.
 * A writer calls Open, usually Empty, then Set, and Close publishes the text as UTF-8 with LF line
 * ends. Get goes the other way: it returns the held block while the backend still has the
 * published text, and otherwise builds a new block with CR LF line ends. Blocks in the map belong
 * to the store, which frees them when they are replaced or emptied. One mutex guards the map, the
 * open and changed flags and the published text.
 */
#include "platform/clipboard/ClipboardStore.h"

#include "platform/clipboard/ClipboardApi.h"
#include "platform/clipboard/ClipboardBackend.h"
#include "platform/text/Windows1252.h"

#include <cstring>
#include <set>

namespace Platform
{
namespace
{
// Adds a CR only before an LF that lacks one, so "a\nb" becomes "a\r\nb" and text that already has
// CR LF is not doubled.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// Drops a CR only when an LF follows; a lone CR stays.
std::string ToLf(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// The text of a block up to its zero (or its end).
std::string BlockText(HANDLE memory)
{
    const size_t size = GlobalSize(memory);
    const char* data = static_cast<const char*>(GlobalLock(memory));
    if (data == nullptr)
        return std::string();
    const std::string text(data, strnlen(data, size));
    GlobalUnlock(memory);
    return text;
}

std::u16string BlockWideText(HANDLE memory)
{
    // Division drops an odd last byte: a block of 7 bytes is searched as 3 units.
    const size_t count = GlobalSize(memory) / sizeof(char16_t);
    const char16_t* data = static_cast<const char16_t*>(GlobalLock(memory));
    if (data == nullptr)
        return std::u16string();
    size_t length = 0;
    while (length < count && data[length] != 0)
        ++length;
    const std::u16string text(data, length);
    GlobalUnlock(memory);
    return text;
}

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}
} // namespace

ClipboardStore& ClipboardStore::Instance()
{
    // Never deleted, so the store stays usable while other static objects are destroyed at exit.
    static ClipboardStore* instance = new ClipboardStore();
    return *instance;
}

bool ClipboardStore::Open(HWND /*owner*/)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mOpen)
        return false;
    mOpen = true;
    mChanged = false;
    return true;
}

bool ClipboardStore::Close()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mOpen)
        return false;
    // A session that only read must not write to the backend, so publishing waits for a Set or
    // Empty since Open.
    if (mChanged)
        Publish();
    mOpen = false;
    return true;
}

bool ClipboardStore::Empty()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mOpen)
        return false;
    // One block may stand for several formats: free each block once.
    std::set<HANDLE> blocks;
    for (const auto& entry : mBlocks)
        blocks.insert(entry.second);
    for (HANDLE block : blocks)
        GlobalFree(block);
    mBlocks.clear();
    mChanged = true;
    return true;
}

// Takes ownership of the block for this format. A replaced block is freed only when no other
// format still refers to it; holding the same block again frees nothing.
void ClipboardStore::Hold(UINT format, HANDLE memory)
{
    auto found = mBlocks.find(format);
    if (found != mBlocks.end() && found->second != memory)
    {
        const HANDLE old = found->second;
        // The new block must be stored before the scan, or the scan would find the old one under
        // this very format and never free it.
        found->second = memory;
        for (const auto& entry : mBlocks)
        {
            if (entry.second == old)
                return;
        }
        GlobalFree(old);
        return;
    }
    mBlocks[format] = memory;
}

HANDLE ClipboardStore::Set(UINT format, HANDLE memory)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Size 0 also covers a handle that is not a memory block; on null the store has not taken the
    // block.
    if (!mOpen || memory == nullptr || GlobalSize(memory) == 0)
        return nullptr;
    Hold(format, memory);
    mChanged = true;
    return memory;
}

void ClipboardStore::Publish()
{
    std::string utf8;
    auto wide = mBlocks.find(CF_UNICODETEXT);
    auto narrow = mBlocks.find(CF_TEXT);
    if (wide != mBlocks.end())
    {
        const std::u16string text = BlockWideText(wide->second);
        // The trip through Windows-1252 limits published text to what that code page can hold.
        // Wide text wins when both formats are present.
        utf8 = Windows1252::ToUtf8(Windows1252::FromUtf16(text));
    }
    else if (narrow != mBlocks.end())
    {
        utf8 = Windows1252::ToUtf8(BlockText(narrow->second));
    }
    else
    {
        return;
    }
    // Remembered exactly as handed over, because Get compares it with the backend's text to tell
    // whether another program has replaced it.
    mPublished = ToLf(utf8);
    ActiveClipboardBackend().SetText(mPublished);
}

HANDLE ClipboardStore::MakeBlock(const void* data, size_t bytes)
{
    HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        return nullptr;
    void* target = GlobalLock(memory);
    std::memcpy(target, data, bytes);
    GlobalUnlock(memory);
    return memory;
}

HANDLE ClipboardStore::Get(UINT format)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mOpen)
        return nullptr;
    if (!IsText(format))
    {
        auto found = mBlocks.find(format);
        return found != mBlocks.end() ? found->second : nullptr;
    }
    ClipboardBackend& backend = ActiveClipboardBackend();
    if (!backend.HasText())
        return nullptr;
    const std::string utf8 = backend.Text();
    auto held = mBlocks.find(format);
    if (held != mBlocks.end() && utf8 == mPublished)
        return held->second; // still the text this program put there
    HANDLE memory = nullptr;
    if (format == CF_UNICODETEXT)
    {
        std::u16string text = Windows1252::ToUtf16(Windows1252::FromUtf8(ToCrLf(utf8)));
        // The ending zero counts towards the block size: "Hi" takes 3 units, 6 bytes.
        text.push_back(0);
        memory = MakeBlock(text.data(), text.size() * sizeof(char16_t));
    }
    else
    {
        const std::string text = Windows1252::FromUtf8(ToCrLf(utf8));
        memory = MakeBlock(text.c_str(), text.size() + 1);
    }
    // The store now owns the new block. mChanged stays untouched, so reading alone does not make
    // Close publish.
    if (memory != nullptr)
        Hold(format, memory);
    return memory;
}

bool ClipboardStore::Available(UINT format)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Works without an open clipboard. Text formats are answered by the backend, since Get can
    // build such a block on demand.
    if (IsText(format))
        return ActiveClipboardBackend().HasText();
    return mBlocks.count(format) != 0;
}

} // namespace Platform
