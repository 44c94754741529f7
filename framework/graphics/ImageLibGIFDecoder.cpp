/*
 * Decodes GIF's LZW data on demand. NextIndex pops colour indexes from a stack, and when that is
 * empty DecodeNextCode refills it with the string of one code, built from bits that NextCode
 * gathers out of the file's sub-blocks. Start must succeed first, since it sets the code sizes and
 * the single-colour table entries.
 */
#include "framework/graphics/ImageLibGIFDecoder.h"

#include "framework/graphics/ImageLibFile.h"

namespace Vela::ImageLib
{

bool GIFDecoder::Start()
{
    int minCodeSize = mFile.ReadByte();
    if (minCodeSize < 2 || minCodeSize > 11)
        return false;
    mMinCodeSize = minCodeSize;
    mClearCode = 1 << minCodeSize;
    mEndCode = mClearCode + 1;
    for (int i = 0; i < mClearCode; ++i)
    {
        mPrefix[i] = 0;
        mSuffix[i] = static_cast<uint8_t>(i);
    }
    ResetCodes();
    return true;
}

void GIFDecoder::ResetCodes()
{
    // With a minimum size of 2, the clear code is 4, the end code 5, the first free entry 6, and
    // codes start at 3 bits with mask 7.
    mCodeSize = mMinCodeSize + 1;
    mCodeMask = (1 << mCodeSize) - 1;
    mNextFree = mClearCode + 2;
    mPrevCode = -1;
}

int GIFDecoder::NextIndex()
{
    while (!mEnded && mStackTop == 0)
        if (!DecodeNextCode())
            mEnded = true;
    // A string cut off by the end is not output.
    return mEnded ? -1 : mStack[--mStackTop];
}

int GIFDecoder::NextDataByte()
{
    if (mBlockPos >= mBlockSize)
    {
        int size = mFile.ReadByte();
        // A sub-block of length zero ends the data, just as the end of the file does.
        if (size <= 0 || !mFile.Read(mBlock, size))
            return -1;
        mBlockSize = size;
        mBlockPos = 0;
    }
    return mBlock[mBlockPos++];
}

int GIFDecoder::NextCode()
{
    while (mBitCount < mCodeSize)
    {
        int byte = NextDataByte();
        if (byte < 0)
            return -1;
        // Codes are packed from the lowest bit up, so each new byte goes above the bits still
        // waiting.
        mBits |= static_cast<uint32_t>(byte) << mBitCount;
        mBitCount += 8;
    }
    int code = static_cast<int>(mBits & static_cast<uint32_t>(mCodeMask));
    mBits >>= mCodeSize;
    mBitCount -= mCodeSize;
    return code;
}

bool GIFDecoder::Push(int value)
{
    // A corrupt table can chain without end; the stack bounds it.
    if (mStackTop >= kStackSize)
        return false;
    mStack[mStackTop++] = static_cast<uint8_t>(value);
    return true;
}

bool GIFDecoder::DecodeNextCode()
{
    for (;;)
    {
        int code = NextCode();
        // A code equal to mNextFree is let through: it names the string about to be added.
        if (code < 0 || code > mNextFree || code == mEndCode)
            return false;
        if (code == mClearCode)
        {
            ResetCodes();
            continue;
        }
        if (mPrevCode < 0)
        {
            // The first code after a clear.
            mPrevCode = code;
            mFirstChar = code;
            return Push(mSuffix[code]);
        }

        int incoming = code;
        if (code == mNextFree)
        {
            // Not in the table yet: the previous string plus its own first character.
            if (!Push(mFirstChar))
                return false;
            code = mPrevCode;
        }
        // The prefix chain runs from the last character back to the first, so popping the stack
        // yields them in reading order.
        while (code >= mClearCode)
        {
            if (!Push(mSuffix[code]))
                return false;
            code = mPrefix[code];
        }
        mFirstChar = mSuffix[code];
        if (!Push(mFirstChar))
            return false;
        // A full table stays as it is until the next clear code; decoding goes on.
        if (mNextFree < kTableSize)
        {
            mPrefix[mNextFree] = static_cast<uint16_t>(mPrevCode);
            mSuffix[mNextFree] = static_cast<uint8_t>(mFirstChar);
            ++mNextFree;
            // When mNextFree reaches 8 under mask 7, codes grow to 4 bits and the mask becomes 15.
            // A full table stops this at 12 bits.
            if (mNextFree < kTableSize && (mNextFree & mCodeMask) == 0)
            {
                ++mCodeSize;
                mCodeMask += mNextFree;
            }
        }
        // The code as read, because code itself has been walked down to its first character.
        mPrevCode = incoming;
        return true;
    }
}

} // namespace Vela::ImageLib
