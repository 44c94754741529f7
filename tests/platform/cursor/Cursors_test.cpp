/*
 * Checks that cursor files survive a round trip, that damaged ones are refused with an error text,
 * and that the cursor calls keep handles and visibility right. A generated picture feeds the
 * writer, whose bytes go straight to the reader, are damaged first, or are saved and loaded by
 * path. The last test follows the process-wide CursorState, so its calls build on each other and
 * their order matters.
 */
#include "platform/cursor/CursorApi.h"
#include "platform/cursor/CursorFileReader.h"
#include "platform/cursor/CursorFileWriter.h"
#include "platform/cursor/CursorState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace Platform;

namespace
{
// Uses just transparent, white and black, which a 1-bit cursor can hold, so the same picture can
// be compared at both depths. The colours run in diagonals: 0,0 is transparent, 1,0 white and 2,0
// black. The uneven hot spot 3, 5 would reveal swapped coordinates.
CursorImage Picture(int32_t width, int32_t height)
{
    CursorImage image;
    image.width = width;
    image.height = height;
    image.hotX = 3;
    image.hotY = 5;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t pixel = 0; // transparent
            if ((x + y) % 3 == 1)
                pixel = 0xFFFFFFFF;
            else if ((x + y) % 3 == 2)
                pixel = 0xFF000000;
            image.pixels.push_back(pixel);
        }
    }
    return image;
}

// Cursor files are little-endian: 0xFFFFFFF0 is stored as F0 FF FF FF. The vector must already
// reach to at + 4, since nothing is grown here.
void PutDword(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

TEST(CursorFile, WrittenFilesReadBackTheSame)
{
    for (int32_t bits : {32, 1})
    {
        CursorImage original = Picture(32, 32);
        if (bits == 32)
            original.pixels[40] = 0x80123456; // partial alpha survives at 32 bits
        CursorImage read;
        std::string error;
        ASSERT_TRUE(CursorFileReader::Read(CursorFileWriter::Write(original, bits), &read, &error))
            << error;
        EXPECT_EQ(read.width, 32);
        EXPECT_EQ(read.height, 32);
        EXPECT_EQ(read.hotX, 3);
        EXPECT_EQ(read.hotY, 5);
        EXPECT_EQ(read.pixels, original.pixels) << bits << " bits";
    }
}

TEST(CursorFile, DamagedFilesAreRefused)
{
    const std::vector<uint8_t> good = CursorFileWriter::Write(Picture(16, 16), 32);
    struct Damage
    {
        const char* what;
        size_t at;
        uint32_t value; // written as a 32-bit value at `at`, or as size when at is 0
    };
    // A 6-byte file header and one 16-byte directory entry put the picture header at 22. The entry
    // holds the data size at 14 and the data offset at 18. The offset row is chosen so that adding
    // a size to it wraps in 32 bits; the depth row packs one plane into the low half and 7 bits
    // into the high half.
    const Damage damages[] = {
        {"truncated", 0, 30},
        {"not a cursor file", 0, 0},
        {"offset past the end", 18, 0xFFFFFFF0},
        {"size past the end", 14, 100000},
        {"huge width", 22 + 4, 100000},
        {"negative height", 22 + 8, 0xFFFFFFE0},
        {"odd colour depth", 22 + 12, 1 | (7u << 16)},
        {"compressed", 22 + 16, 1},
        {"header larger than picture", 22, 5000},
    };
    for (const Damage& d : damages)
    {
        std::vector<uint8_t> file = good;
        // These two rows are told apart by name and ignore the offset. Thirty bytes end inside the
        // picture header, and byte 2 holds the file type.
        if (std::string(d.what) == "truncated")
            file.resize(d.value);
        else if (std::string(d.what) == "not a cursor file")
            file[2] = 9;
        else
            PutDword(file, d.at, d.value);
        CursorImage image;
        std::string error;
        EXPECT_FALSE(CursorFileReader::Read(file, &image, &error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
    }
    std::vector<uint8_t> manyEntries = good;
    // 255 entries of 16 bytes plus the 6-byte header would need 4086 bytes. The null argument also
    // shows that the error text is optional.
    manyEntries[4] = 0xFF; // a directory of 255 entries in a small file
    CursorImage image;
    EXPECT_FALSE(CursorFileReader::Read(manyEntries, &image, nullptr));
}

TEST(Cursors, LoadedCreatedAndShown)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/vela-cursor-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/1.cur";
    const std::vector<uint8_t> bytes = CursorFileWriter::Write(Picture(32, 32), 32);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    HCURSOR fromFile = LoadCursorFromFileA(path.c_str());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(LoadCursorFromFileA((std::string(folder) + "/missing.cur").c_str()), nullptr);
    // The file goes before the cursor is first shown, so the handle must not depend on it.
    std::remove(path.c_str());
    rmdir(folder);

    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorA(nullptr, IDC_IBEAM), arrow);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);

    // One bit per pixel makes 4 bytes a row for 32 rows. A clear AND bit draws black or white by
    // the XOR bit, while a set AND bit with a clear XOR bit leaves the screen visible.
    uint8_t andMask[32 * 4];
    uint8_t xorMask[32 * 4];
    for (int i = 0; i < 32 * 4; ++i)
    {
        andMask[i] = i < 4 ? 0x00 : 0xFF; // only the first row is drawn
        xorMask[i] = i < 2 ? 0xFF : 0x00; // its left half white, its right half black
    }
    HCURSOR hand = CreateCursor(nullptr, 11, 4, 32, 32, andMask, xorMask);
    ASSERT_NE(hand, nullptr);

    SetCursor(arrow);
    EXPECT_EQ(SetCursor(hand), arrow);
    ShownCursor shown = CursorState::Instance().Shown();
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.hotX, 11);
    EXPECT_EQ(shown.width, 32);
    SetCursor(fromFile);
    EXPECT_EQ(CursorState::Instance().Shown().hotY, 5);
    SetCursor(nullptr);
    EXPECT_FALSE(CursorState::Instance().Shown().visible);
    SetCursor(arrow);
    EXPECT_TRUE(CursorState::Instance().Shown().system);
    // ShowCursor keeps a counter and returns its new value; the cursor is visible while it is not
    // negative. It is separate from the shape, which SetCursor(nullptr) took away above.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(CursorState::Instance().Shown().visible);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(CursorState::Instance().Shown().visible);

    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_FALSE(DestroyCursor(hand));
    EXPECT_TRUE(DestroyCursor(arrow)); // shared cursors stay
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_TRUE(DestroyCursor(fromFile));
}
