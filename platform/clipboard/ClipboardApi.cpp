/*
 * Forwards the C-style clipboard calls to the single ClipboardStore and turns its bool results
 * into TRUE or FALSE.
 */
#include "platform/clipboard/ClipboardApi.h"

#include "platform/clipboard/ClipboardBackend.h"
#include "platform/clipboard/ClipboardStore.h"

using Platform::ClipboardStore;

BOOL OpenClipboard(HWND owner)
{
    return ClipboardStore::Instance().Open(owner) ? TRUE : FALSE;
}

BOOL CloseClipboard()
{
    return ClipboardStore::Instance().Close() ? TRUE : FALSE;
}

BOOL EmptyClipboard()
{
    return ClipboardStore::Instance().Empty() ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory)
{
    return ClipboardStore::Instance().Set(format, memory);
}

HANDLE GetClipboardData(UINT format)
{
    return ClipboardStore::Instance().Get(format);
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return ClipboardStore::Instance().Available(format) ? TRUE : FALSE;
}

namespace Platform
{
std::string ClipboardText()
{
    return ActiveClipboardBackend().Text();
}

// Goes round the store, so no open clipboard is needed and held blocks stay; Get notices that the
// text differs from what was published and builds a new block.
void SetClipboardText(const std::string& utf8)
{
    ActiveClipboardBackend().SetText(utf8);
}
} // namespace Platform
