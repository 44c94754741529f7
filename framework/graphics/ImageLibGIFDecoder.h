#pragma once

#include <cstdint>

namespace Vela::ImageLib
{

class File;

// Variable-length LZW decoder of GIF image data: turns the sub-blocks that
// follow an image descriptor into colour indexes, one at a time.
class GIFDecoder
{
public:
    explicit GIFDecoder(File& file) : mFile(file) {}

    // Reads the minimum code size; false unless it is 2 to 11.
    bool Start();
    // The next colour index, or -1 once the data has ended (its end, the end
    // of the file, or a code that cannot be decoded).
    int NextIndex();

private:
    static constexpr int kTableSize = 4096;
    static constexpr int kStackSize = kTableSize + 1;

    File& mFile;
    uint16_t mPrefix[kTableSize] = {};
    uint8_t mSuffix[kTableSize] = {};
    uint8_t mStack[kStackSize] = {};
    int mStackTop = 0;

    uint8_t mBlock[256] = {};
    int mBlockSize = 0;
    int mBlockPos = 0;
    uint32_t mBits = 0;
    int mBitCount = 0;

    int mMinCodeSize = 0;
    int mClearCode = 0;
    int mEndCode = 0;
    int mNextFree = 0;
    int mCodeSize = 0;
    int mCodeMask = 0;
    int mPrevCode = -1;
    int mFirstChar = 0;
    bool mEnded = false;

    int NextDataByte();
    int NextCode();
    void ResetCodes();
    // Pushes the string of the next code; false once the data has ended.
    bool DecodeNextCode();
    bool Push(int value);
};

} // namespace Vela::ImageLib
