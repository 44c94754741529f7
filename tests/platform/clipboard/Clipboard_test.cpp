/*
 * Checks the Win32-style clipboard and global memory calls against the UTF-8 text that the
 * platform exchanges with other programs. Text goes in through memory blocks and comes out through
 * Platform::ClipboardText, then takes the opposite way, with code page and line ends converted in
 * between. Data is set and read between OpenClipboard and CloseClipboard.
 */
#include "platform/clipboard/ClipboardApi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Returns an unlocked block holding a copy of the data. The size must include the terminator for
// text, as readers look for it. Once handed to SetClipboardData, the block belongs to the
// clipboard.
HGLOBAL Block(const void* data, size_t bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    std::memcpy(GlobalLock(memory), data, bytes);
    GlobalUnlock(memory);
    return memory;
}

// Needs an open clipboard. The block stays the clipboard's, so it is unlocked but not freed.
std::string ReadText(UINT format)
{
    HANDLE memory = GetClipboardData(format);
    if (memory == nullptr)
        return "<none>";
    const char* text = static_cast<const char*>(GlobalLock(memory));
    std::string result = text;
    GlobalUnlock(memory);
    return result;
}
} // namespace

TEST(Clipboard, TextTravelsAsUtf8BetweenPrograms)
{
    // Copying: one block for three formats, as the program does.
    const char copied[] = "Gr\xFC\xDF"
                          "e\r\nzwei \x80";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = Block(copied, sizeof(copied));
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    SetClipboardData(CF_OEMTEXT, block);
    SetClipboardData(CF_LOCALE, block);
    ASSERT_TRUE(CloseClipboard());
    // In code page 1252 the bytes FC, DF and 80 become two, two and three UTF-8 bytes. The
    // literals are split before the e because a hex escape would swallow it as another digit.
    EXPECT_EQ(Platform::ClipboardText(), "Gr\xC3\xBC\xC3\x9F"
                                         "e\nzwei \xE2\x82\xAC");

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(ReadText(CF_TEXT), copied);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_LOCALE));
    ASSERT_TRUE(EmptyClipboard()); // frees the shared block once
    CloseClipboard();

    // Pasting what another program copied.
    Platform::SetClipboardText("\xE6\x97\xA5 caf\xC3\xA9\nx");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The first character has no place in code page 1252 and is dropped, so the text starts with
    // the space. The line feed becomes CR LF.
    EXPECT_EQ(ReadText(CF_TEXT), " caf\xE9\r\nx");
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    const char16_t* units = static_cast<const char16_t*>(GlobalLock(wide));
    EXPECT_EQ(std::u16string(units), u" caf\u00E9\r\nx");
    GlobalUnlock(wide);
    CloseClipboard();

    // A copy from the wide form wins over the narrow one.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const char16_t wideText[] = u"\u00C5se";
    SetClipboardData(CF_UNICODETEXT, Block(wideText, sizeof(wideText)));
    SetClipboardData(CF_TEXT, Block("other", 6));
    CloseClipboard();
    EXPECT_EQ(Platform::ClipboardText(), "\xC3\x85se");
}

TEST(Clipboard, GlobalBlocksCheckTheirHandles)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    // Two locks need two unlocks. TRUE means still locked, and FALSE here means the count reached
    // zero.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, here because the block
    // is already gone.
    EXPECT_EQ(GlobalFree(block), block);
}
