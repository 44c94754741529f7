#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

// A growable byte array addressed by bits: values of any width are packed
// least significant bit first with no alignment, so bit p is bit (p % 8) of
// byte p / 8. Writers append at the write position; readers consume from a
// separate read position. Reads past the end never touch memory outside the
// array: they return 0 (see each reader for how far it advances).
class Buffer
{
public:
    // Positions are signed 32-bit bit indexes, which caps the array here.
    static constexpr int32_t kMaxBytes = INT32_MAX / 8;
    static constexpr int32_t kMaxBits = kMaxBytes * 8;
    // The string length field is read back as a signed 16-bit value.
    static constexpr int32_t kMaxStringLength = 32767;

    Buffer();
    virtual ~Buffer();
    Buffer(const Buffer&) = default;
    Buffer& operator=(const Buffer&) = default;
    Buffer(Buffer&&) = default;
    Buffer& operator=(Buffer&&) = default;

    void Clear();
    void SeekFront();
    // Replaces the bytes; the read and write positions stay as they are.
    // False, with nothing changed, for a negative or too large count.
    bool SetData(const void* data, int32_t byteCount);
    const uint8_t* GetDataPtr() const;
    int32_t GetDataLen() const;
    bool AtEnd() const;

    int32_t GetDataBitSize() const { return mDataBitSize; }
    int32_t GetWriteBitPos() const { return mWriteBitPos; }
    int32_t GetReadBitPos() const { return mReadBitPos; }
    // Lets a reader put the position back to undo its reads.
    void SetReadBitPos(int32_t bitPos) { mReadBitPos = bitPos < 0 ? 0 : bitPos; }

    void WriteByte(uint8_t value);
    // Stores the low count bits (1 .. 32) of the value.
    void WriteBits(int32_t value, int32_t count);
    void WriteBoolean(bool value);
    void WriteShort(int16_t value);
    void WriteLong(int32_t value);
    void WriteString(const std::string& text);
    void WriteBytes(const void* data, int32_t byteCount);

    // 0, without advancing, when the bytes it spans are not all present.
    uint8_t ReadByte();
    // Stops at the end of the array; sign-extends from count bits when asked.
    int32_t ReadBits(int32_t count, bool isSigned);
    bool ReadBoolean();
    int16_t ReadShort();
    int32_t ReadLong();
    void ReadBytes(void* data, int32_t byteCount);
    std::string ReadString();

private:
    bool HasRoomFor(int32_t bitCount) const;
    void AdvanceWrite(int32_t bitCount);

    std::vector<uint8_t> mData;
    int32_t mDataBitSize = 0;
    int32_t mReadBitPos = 0;
    int32_t mWriteBitPos = 0;
};

} // namespace Vela
