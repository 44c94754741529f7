/*
 * Gives pixel tests a surface in one of three formats and a repeatable source of 32-bit pixels.
 * The constructor turns a layout into a display format, then derives from it the target
 * description, the pixel buffer and one saturation table per channel. Code that draws works
 * through mTarget and mChannels, and the result is read back with Get, Pixels and PaddingIntact.
 * Both descriptions point into buffers the object owns, so they are valid only while it lives.
 */
#pragma once

#include "framework/display/NativeDisplay.h"
#include "framework/display/SaturationTable.h"
#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceTarget.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vela::Test
{

// In Layout555 the masks cover 0x7FFF, 15 of the 16 bits, so the top bit belongs to no channel.
enum SurfaceLayout
{
    Layout565,
    Layout555,
    Layout888
};

// A surface in plain memory with the display description that goes with it.
// Rows are wider than the picture so that a kernel that steps rows by the
// width instead of the pitch, or writes past a row, shows in the padding.
class TestSurface
{
public:
    static constexpr uint8_t kPadding = 0xA5;

    NativeDisplay mDisplay;
    SurfaceTarget mTarget;
    SurfaceChannels mChannels;

    TestSurface(SurfaceLayout layout, int32_t width, int32_t height)
    {
        switch (layout)
        {
            case Layout565:
                mDisplay.SetPixelFormat(16, 0xF800, 0x7E0, 0x1F);
                break;
            case Layout555:
                mDisplay.SetPixelFormat(16, 0x7C00, 0x3E0, 0x1F);
                break;
            case Layout888:
                mDisplay.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
                break;
        }
        // SetPixelFormat has to run before this: the bit count and masks are copied from the
        // display, and Bytes() below divides the copied bit count.
        mTarget.mBitCount = mDisplay.mRGBBits;
        mTarget.mRedMask = mDisplay.mRedMask;
        mTarget.mGreenMask = mDisplay.mGreenMask;
        mTarget.mBlueMask = mDisplay.mBlueMask;
        mTarget.mWidth = width;
        mTarget.mHeight = height;
        // Three spare pixels end each row. A width of 5 at 16 bits gives a pitch of 16 bytes: 10
        // for the picture and 6 of padding.
        mTarget.mPitch = (width + 3) * Bytes();
        mBytes.assign(static_cast<size_t>(mTarget.mPitch) * height, kPadding);
        mTarget.mBits = mBytes.data();
        const int32_t bits[3] = {mDisplay.mRedBits, mDisplay.mGreenBits, mDisplay.mBlueBits};
        const int32_t shifts[3] = {mDisplay.mRedShift, mDisplay.mGreenShift, mDisplay.mBlueShift};
        for (int c = 0; c < 3; ++c)
        {
            mTables[c] = MakeSaturationTable(bits[c]);
            mChannels.mBits[c] = bits[c];
            mChannels.mShift[c] = shifts[c];
            mChannels.mTable[c] = mTables[c].data();
        }
        // Clears only the picture; the spare bytes keep kPadding.
        Fill(0);
    }
    // A copy would carry pointers into the pixel buffer and tables of the original.
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    int32_t Bytes() const { return mTarget.mBitCount / 8; }

    uint32_t Get(int32_t x, int32_t y) const
    {
        // Zeroed first because a 16-bit pixel fills just two of the four bytes.
        uint32_t value = 0;
        std::memcpy(&value, Address(x, y), static_cast<size_t>(Bytes()));
        return value;
    }
    void Set(int32_t x, int32_t y, uint32_t value)
    {
        std::memcpy(const_cast<uint8_t*>(Address(x, y)), &value, static_cast<size_t>(Bytes()));
    }
    void Fill(uint32_t value)
    {
        for (int32_t y = 0; y < mTarget.mHeight; ++y)
            for (int32_t x = 0; x < mTarget.mWidth; ++x)
                Set(x, y, value);
    }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < mTarget.mHeight; ++y)
            for (int32_t x = 0; x < mTarget.mWidth; ++x)
                pixels.push_back(Get(x, y));
        return pixels;
    }
    // True while nothing was written between the rows.
    bool PaddingIntact() const
    {
        for (int32_t y = 0; y < mTarget.mHeight; ++y)
            for (int32_t i = mTarget.mWidth * Bytes(); i < mTarget.mPitch; ++i)
                if (mBytes[static_cast<size_t>(y) * mTarget.mPitch + i] != kPadding)
                    return false;
        return true;
    }

private:
    std::vector<uint8_t> mBytes;
    std::vector<int32_t> mTables[3];

    const uint8_t* Address(int32_t x, int32_t y) const
    {
        return mBytes.data() + static_cast<size_t>(y) * mTarget.mPitch +
               static_cast<size_t>(x) * Bytes();
    }
};

// Deterministic test pixels: runs of opaque, transparent and partial pixels.
inline std::vector<uint32_t> MixedPixels(int32_t count, uint32_t seed)
{
    std::vector<uint32_t> pixels;
    uint32_t state = seed;
    auto next = [&]
    {
        // The unsigned arithmetic wraps at 32 bits. The low bits of such a generator repeat after
        // short periods, so the shift drops eight of them.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    while (static_cast<int32_t>(pixels.size()) < count)
    {
        const uint32_t kind = next() % 3;
        const uint32_t length = 1 + next() % 5;
        for (uint32_t i = 0; i < length && static_cast<int32_t>(pixels.size()) < count; ++i)
        {
            // The last case gives 1 + (0 to 253), so a partial pixel is never 0 or 255.
            // Transparent pixels still get a random colour, which shows if they are drawn by
            // mistake.
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + next() % 254;
            pixels.push_back((alpha << 24) | (next() & 0xffffff));
        }
    }
    return pixels;
}

} // namespace Vela::Test
