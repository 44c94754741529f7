/*
 * Keeps the application's dialogs by id and wraps the system's own boxes, the clipboard and the
 * browser launch. A dialog enters through AddDialog, which registers it in the map, the list and
 * the widget manager, and leaves through KillDialog, which undoes all three and queues the
 * deletion. System message boxes run between BeginSystemDialog and EndSystemDialog, so that page
 * flipping, timing and held input recover afterwards. Clipboard reads also pass through the demo
 * stream.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/clipboard/GlobalMemoryApi.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/dialog/MessageBox.h"
#include "platform/shell/ShellApi.h"
#include "platform/text/MultiByteApi.h"
#include "platform/time/Clock.h"
#include "platform/window/WindowApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The application's dialogs by id, Windows message boxes, the clipboard and
// opening web addresses.

namespace Vela
{

namespace
{

// Button ids are built from the dialog's id: dialog 5 reports 2005 for Yes and 3005 for No. Dialog
// ids have to span less than 1000, or one dialog's Yes equals another's No, as 1000 + 2000 equals
// 0 + 3000.
constexpr int32_t kYesIdOffset = 2000;
constexpr int32_t kNoIdOffset = 3000;
constexpr int32_t kShowNormal = 1;

// Copies the data into movable global memory, the kind the clipboard requires. Returns null on
// failure with nothing left allocated; otherwise the block is the caller's until the clipboard
// accepts it.
HGLOBAL MakeClipboardBlock(const void* data, size_t bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (block == nullptr)
        return nullptr;
    void* target = GlobalLock(block);
    if (target == nullptr)
    {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    GlobalUnlock(block);
    return block;
}

} // namespace

Dialog* VelaAppBase::NewDialog(int32_t id, bool modal, const std::string& header,
                               const std::string& lines, const std::string& footer,
                               int32_t buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* VelaAppBase::DoDialog(int32_t id, bool modal, const std::string& header,
                              const std::string& lines, const std::string& footer,
                              int32_t buttonMode)
{
    // The old dialog with this id goes before the new one is built, so the two are never
    // registered together.
    KillDialog(id);
    Dialog* dialog = NewDialog(id, modal, header, lines, footer, buttonMode);
    AddDialog(id, dialog);
    return dialog;
}

Dialog* VelaAppBase::GetDialog(int32_t id)
{
    const auto found = mDialogMap.find(id);
    return found != mDialogMap.end() ? found->second : nullptr;
}

void VelaAppBase::AddDialogObject(Dialog* dialog)
{
    AddDialog(dialog->mId, dialog);
}

// Takes over the dialog: KillDialog or FreeDialogs later deletes it. It must not already be
// registered under this id, since the call below would queue that same object for deletion.
void VelaAppBase::AddDialog(int32_t id, Dialog* dialog)
{
    KillDialog(id);
    // A width of 0 means the caller chose no layout. In an 800 by 600 window the dialog becomes
    // 400 wide at x 200, y 120; a dialog already sized keeps its place.
    if (dialog->mWidth == 0)
    {
        // Half the window wide, centred, a fifth of the height from the top.
        const int32_t width = mWidth / 2;
        const int32_t height = dialog->GetPreferredHeight(width);
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
    }
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal())
    {
        mWidgetManager->AddBaseModalDefault(dialog);
        ModalOpen();
    }
}

bool VelaAppBase::KillDialogObject(Dialog* dialog)
{
    return KillDialog(dialog->mId);
}

// Returns false when no dialog has this id, which lets DoDialog and AddDialog call it without
// checking first.
bool VelaAppBase::KillDialog(int32_t id)
{
    const auto found = mDialogMap.find(id);
    if (found == mDialogMap.end())
        return false;
    Dialog* dialog = found->second;
    // A caller waiting for an unanswered dialog stops waiting.
    if (dialog->mResult == Dialog::kNoResult)
        dialog->mResult = 0;
    mDialogList.remove(dialog);
    mDialogMap.erase(found);
    mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        ModalClose();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    // Never deleted inside its own button handler.
    QueueDeferredDelete(dialog);
    return true;
}

int32_t VelaAppBase::GetDialogCount()
{
    return static_cast<int32_t>(mDialogMap.size());
}

void VelaAppBase::ModalOpen() {}

void VelaAppBase::ModalClose() {}

// Turns a dialog's Yes or No into an application button id; other buttons are not passed on.
void VelaAppBase::DialogButtonPress(int32_t dialogId, int32_t buttonId)
{
    if (buttonId == Dialog::kYesButtonId)
        ButtonPress(dialogId + kYesIdOffset);
    else if (buttonId == Dialog::kNoButtonId)
        ButtonPress(dialogId + kNoIdOffset);
}

void VelaAppBase::DialogButtonDepress(int32_t dialogId, int32_t buttonId)
{
    if (buttonId == Dialog::kYesButtonId)
        ButtonDepress(dialogId + kYesIdOffset);
    else if (buttonId == Dialog::kNoButtonId)
        ButtonDepress(dialogId + kNoIdOffset);
}

void VelaAppBase::BeginSystemDialog()
{
    // In full screen the system's box is only visible on the GDI surface.
    if (!mIsPhysWindowed && mDDInterface != nullptr && mDDInterface->mDD7 != nullptr)
    {
        mDDInterface->mDD7->FlipToGDISurface();
        mInSystemDialog = true;
    }
}

void VelaAppBase::EndSystemDialog()
{
    if (!mIsPhysWindowed)
        mInSystemDialog = false;
    // The time the box was up is not caught up, and nothing stays held.
    ResetUpdateTiming();
    ClearKeyStates();
    // The box may have taken the button release, so the widgets are told of it here and the mouse
    // capture is given up.
    if (mWidgetManager != nullptr && mWidgetManager->mDownButtons != 0)
    {
        mWidgetManager->ReleaseMouseButtons();
        ReleaseCapture();
    }
}

// A screen saver shows no box: the text goes to the log and the answer is IDOK, whichever buttons
// the flags asked for.
int32_t VelaAppBase::MsgBox(const std::string& text, const std::string& title, int32_t flags)
{
    if (mIsScreenSaver)
    {
        LogErrorToFile(text);
        return IDOK;
    }
    BeginSystemDialog();
    const int32_t result =
        MessageBoxA(mHWnd, text.c_str(), title.c_str(), static_cast<UINT>(flags));
    EndSystemDialog();
    return result;
}

void VelaAppBase::FatalErrorBox(const std::string& text)
{
    // The log keeps what ended the program after the box is gone.
    LogErrorToFile(text);
    if (mIsScreenSaver)
        return;
    // The loading thread's box leaves the main loop's timing, keys and page
    // flipping alone: the main thread is using them, and the run ends after it.
    const bool primary = OnPrimaryThread();
    if (primary)
        BeginSystemDialog();
    if (!mShutdown)
        MessageBoxA(mHWnd, text.c_str(), "FATAL ERROR", MB_ICONERROR);
    if (primary)
        EndSystemDialog();
}

// Does nothing during playback, so a replayed copy leaves the user's clipboard alone.
void VelaAppBase::CopyToClipboard(const std::string& text)
{
    if (mPlayingDemoBuffer || !OpenClipboard(mHWnd))
        return;
    // Emptying makes this window the clipboard's owner, which has to happen before data is set.
    EmptyClipboard();
    // One block serves the three 8-bit formats.
    HGLOBAL textBlock = MakeClipboardBlock(text.c_str(), text.size() + 1);
    if (textBlock != nullptr)
    {
        SetClipboardData(CF_TEXT, textBlock);
        SetClipboardData(CF_OEMTEXT, textBlock);
        SetClipboardData(CF_LOCALE, textBlock);
    }
    // With a source length of -1 the count includes the terminating zero, so "abc" gives 4. The
    // vector adds one more zero, and 5 characters are copied.
    const int32_t wideLength =
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.c_str(), -1, nullptr, 0);
    if (wideLength > 0)
    {
        std::vector<WCHAR> wide(static_cast<size_t>(wideLength) + 1, 0);
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.c_str(), -1, wide.data(), wideLength);
        HGLOBAL wideBlock = MakeClipboardBlock(wide.data(), wide.size() * sizeof(WCHAR));
        if (wideBlock != nullptr)
            SetClipboardData(CF_UNICODETEXT, wideBlock);
    }
    CloseClipboard();
}

// Returns the real text while recording, even if masked: "abc" with mask '*' is stored as "***"
// but returned as "abc". Playback never opens the clipboard and returns what the stream holds,
// here "***".
std::string VelaAppBase::GetClipboard(char demoMask)
{
    std::string text;
    if (!mPlayingDemoBuffer && OpenClipboard(mHWnd))
    {
        HANDLE block = GetClipboardData(CF_TEXT);
        if (block != nullptr)
        {
            const auto* data = static_cast<const char*>(GlobalLock(block));
            if (data != nullptr)
            {
                // Another program's block need not end in a zero.
                text.assign(data, strnlen(data, GlobalSize(block)));
                GlobalUnlock(block);
            }
        }
        CloseClipboard();
    }
    if (mRecordingDemoBuffer || mPlayingDemoBuffer)
    {
        // A masked paste is recorded as its mask characters.
        std::string synced = demoMask != 0 ? std::string(text.size(), demoMask) : text;
        DemoSyncString(synced);
        if (mPlayingDemoBuffer)
            text = synced;
    }
    return text;
}

// Deletes at once instead of queueing, so it must not run from inside a dialog's own handler. The
// modal hooks are not called.
void VelaAppBase::FreeDialogs()
{
    for (Dialog* dialog : mDialogList)
    {
        if (mWidgetManager != nullptr)
            mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogList.clear();
    mDialogMap.clear();
}

// True means the launch was accepted or the same address is already pending. The pending state is
// set before the launch and lasts until UrlOpenFailed or UrlOpenSucceeded clears it; a different
// address replaces it.
bool VelaAppBase::OpenURL(const std::string& url, bool shutdownOnOpen)
{
    // A second click while the browser starts does nothing.
    if (mIsOpeningURL && url == mOpeningURL)
        return true;
    mShutdownOnURLOpen = shutdownOnOpen;
    mIsOpeningURL = true;
    mOpeningURL = url;
    mOpeningURLTime = GetTickCount();
    const HINSTANCE result =
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, kShowNormal);
    // ShellExecuteA reports success as a value above 32; lower values are error codes.
    if (reinterpret_cast<intptr_t>(result) > 32)
        return true;
    UrlOpenFailed(url);
    return false;
}

void VelaAppBase::UrlOpenFailed(const std::string& /*url*/)
{
    mIsOpeningURL = false;
}

void VelaAppBase::UrlOpenSucceeded(const std::string& /*url*/)
{
    mIsOpeningURL = false;
    // The shutdown asked for in OpenURL waits until the opening is reported as successful.
    if (mShutdownOnURLOpen)
        Shutdown();
}

} // namespace Vela
