/*
 * Keeps a growing byte array as a stream of bits, lowest bit of each byte first, with separate
 * positions for reading and writing. The integer, string and block calls are built on WriteByte
 * and ReadByte, which work at any bit offset, while WriteBits and ReadBits go bit by bit. The
 * stream holds no types, so values must be read in the order and widths in which they were
 * written. Writes without room and reads beyond the array report no error.
 */
#include "framework/app/Buffer.h"

#include <functional>

namespace Vela
{

Buffer::Buffer() = default;

Buffer::~Buffer() = default;

void Buffer::Clear()
{
    mData.clear();
    mData.shrink_to_fit();
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

void Buffer::SeekFront()
{
    // The write position stays, so the stream can be read again and still be appended to.
    mReadBitPos = 0;
}

bool Buffer::SetData(const void* data, int32_t byteCount)
{
    // Null with a count of 0 is accepted and empties the buffer; a refused call leaves the old
    // contents.
    if (byteCount < 0 || byteCount > kMaxBytes || (data == nullptr && byteCount > 0))
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Copied first: the source may lie inside our own array.
    std::vector<uint8_t> copy(bytes, bytes + byteCount);
    mData.swap(copy);
    // Neither position moves here, so reading the new bytes from their start takes a SeekFront.
    mDataBitSize = byteCount * 8;
    return true;
}

const uint8_t* Buffer::GetDataPtr() const
{
    return mData.empty() ? nullptr : mData.data();
}

int32_t Buffer::GetDataLen() const
{
    // Rounds up, so 9 bits take 2 bytes; the sum is made in 64 bits so that adding 7 can't
    // overflow.
    return static_cast<int32_t>((int64_t{mDataBitSize} + 7) / 8);
}

bool Buffer::AtEnd() const
{
    return mReadBitPos >= mDataBitSize;
}

// Writes that would take the positions past 32 bits are dropped whole.
bool Buffer::HasRoomFor(int32_t bitCount) const
{
    // Subtracting from the limit avoids a sum that could overflow.
    return mWriteBitPos <= kMaxBits - bitCount;
}

void Buffer::AdvanceWrite(int32_t bitCount)
{
    mWriteBitPos += bitCount;
    // The size only grows: writing over earlier bits doesn't shorten the data.
    if (mWriteBitPos > mDataBitSize)
        mDataBitSize = mWriteBitPos;
}

void Buffer::WriteByte(uint8_t value)
{
    if (!HasRoomFor(8))
        return;
    size_t index = static_cast<size_t>(mWriteBitPos / 8);
    int shift = mWriteBitPos % 8;
    // Normally the array ends at the write position; it is grown to it when
    // a caller has replaced the bytes underneath.
    size_t needed = index + (shift == 0 ? 1 : 2);
    if (mData.size() < needed)
        mData.resize(needed, 0);
    if (shift == 0)
    {
        mData[index] = value;
    }
    else
    {
        // With shift 3 the mask 0x07 keeps the three bits already written, the value's low five go
        // above them and its top three into the next byte.
        uint8_t lowMask = static_cast<uint8_t>((1u << shift) - 1);
        mData[index] = static_cast<uint8_t>((mData[index] & lowMask) | (value << shift));
        mData[index + 1] =
            static_cast<uint8_t>((mData[index + 1] & ~lowMask) | (value >> (8 - shift)));
    }
    AdvanceWrite(8);
}

void Buffer::WriteBits(int32_t value, int32_t count)
{
    if (count <= 0)
        return;
    if (count > 32)
        count = 32;
    if (!HasRoomFor(count))
        return;
    size_t needed = static_cast<size_t>((int64_t{mWriteBitPos} + count + 7) / 8);
    if (mData.size() < needed)
        mData.resize(needed, 0);
    uint32_t bits = static_cast<uint32_t>(value);
    // Zero bits are cleared explicitly, because the array may hold older data here.
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t pos = mWriteBitPos + i;
        uint8_t mask = static_cast<uint8_t>(1u << (pos % 8));
        if ((bits >> i) & 1u)
            mData[pos / 8] |= mask;
        else
            mData[pos / 8] &= static_cast<uint8_t>(~mask);
    }
    AdvanceWrite(count);
}

void Buffer::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void Buffer::WriteShort(int16_t value)
{
    uint16_t bits = static_cast<uint16_t>(value);
    // Low byte first, whatever the machine's own byte order.
    WriteByte(static_cast<uint8_t>(bits & 0xFF));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

void Buffer::WriteLong(int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        WriteByte(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
}

// A longer string is cut to the longest length the reader can take back, so
// the stream stays in step.
void Buffer::WriteString(const std::string& text)
{
    int32_t length = text.size() > static_cast<size_t>(kMaxStringLength)
                         ? kMaxStringLength
                         : static_cast<int32_t>(text.size());
    WriteShort(static_cast<int16_t>(length));
    WriteBytes(text.data(), length);
}

void Buffer::WriteBytes(const void* data, int32_t byteCount)
{
    if (data == nullptr || byteCount <= 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> ownBytes;
    // std::less orders pointers into unrelated arrays too, which the plain operators don't
    // promise.
    if (!mData.empty() && std::less_equal<>()(mData.data(), bytes) &&
        std::less<>()(bytes, mData.data() + mData.size()))
    {
        // Growing the array would move the source under us.
        ownBytes.assign(bytes, bytes + byteCount);
        bytes = ownBytes.data();
    }
    for (int32_t i = 0; i < byteCount; ++i)
        WriteByte(bytes[i]);
}

uint8_t Buffer::ReadByte()
{
    size_t index = static_cast<size_t>(mReadBitPos / 8);
    int shift = mReadBitPos % 8;
    size_t last = index + (shift == 0 ? 0 : 1);
    // Off a byte boundary the value spans two bytes; if either is missing, the result is 0 and the
    // position stays.
    if (last >= mData.size())
        return 0;
    uint8_t value = mData[index];
    if (shift != 0)
        value = static_cast<uint8_t>((value >> shift) | ((mData[index + 1] << (8 - shift)) & 0xFF));
    mReadBitPos += 8;
    return value;
}

int32_t Buffer::ReadBits(int32_t count, bool isSigned)
{
    if (count > 32)
        count = 32;
    uint32_t result = 0;
    bool lastBit = false;
    for (int32_t i = 0; i < count; ++i)
    {
        size_t index = static_cast<size_t>(mReadBitPos / 8);
        if (index >= mData.size())
            break;
        lastBit = (mData[index] >> (mReadBitPos % 8)) & 1u;
        if (lastBit)
            result |= 1u << i;
        ++mReadBitPos;
    }
    // Extends the sign from the last bit read: four bits 1101 give 13, then -3. A count of 32 is
    // left out because shifting by 32 is undefined.
    if (isSigned && lastBit && count < 32)
        result |= ~((1u << count) - 1);
    return static_cast<int32_t>(result);
}

bool Buffer::ReadBoolean()
{
    return ReadByte() != 0;
}

int16_t Buffer::ReadShort()
{
    uint16_t low = ReadByte();
    uint16_t high = ReadByte();
    return static_cast<int16_t>(low | (high << 8));
}

int32_t Buffer::ReadLong()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    return static_cast<int32_t>(value);
}

void Buffer::ReadBytes(void* data, int32_t byteCount)
{
    if (data == nullptr || byteCount <= 0)
        return;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (int32_t i = 0; i < byteCount; ++i)
        bytes[i] = ReadByte();
}

std::string Buffer::ReadString()
{
    int16_t length = ReadShort();
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // If the data runs out, the string keeps its announced length and the rest is zero bytes.
    ReadBytes(text.data(), length);
    return text;
}

} // namespace Vela
