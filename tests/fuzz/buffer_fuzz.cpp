// A byte buffer from outside (a demo stream, a packet) read and extended by a
// sequence of operations. Input: a count of operation bytes, the operations,
// then the buffer's bytes.

#include "framework/app/Buffer.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The count is 0 to 63, clipped so that both slices stay inside the input: five bytes starting
    // with 200 give 200 % 64 = 8, clipped to 4, leaving an empty buffer.
    size_t opCount = data[0] % 64;
    if (opCount > size - 1)
        opCount = size - 1;
    const uint8_t* ops = data + 1;
    const uint8_t* bytes = ops + opCount;
    int32_t byteCount = static_cast<int32_t>(size - 1 - opCount);

    Vela::Buffer buffer;
    if (!buffer.SetData(bytes, byteCount))
        std::abort();
    uint8_t scratch[32];
    for (size_t i = 0; i < opCount; ++i)
    {
        // The low three bits choose the operation and the high five its argument, 0 to 31: 0x2E
        // gives operation 6 with argument 5, a seek to bit 5 * 13 - 40 = 25.
        uint8_t op = ops[i];
        int32_t arg = op >> 3;
        switch (op & 7)
        {
            case 0:
                buffer.ReadByte();
                break;
            case 1:
                buffer.ReadBits(arg + 1, (arg & 1) != 0);
                break;
            case 2:
                buffer.ReadShort();
                buffer.ReadBoolean();
                break;
            case 3:
                buffer.ReadLong();
                break;
            case 4:
                // The argument is at most 31, so the 32 bytes of scratch are enough.
                buffer.ReadBytes(scratch, arg);
                break;
            case 5:
                (void)buffer.ReadString();
                break;
            case 6:
                // Positions run from -40 to 363, so seeks before the start and past a short
                // buffer's end are tried.
                buffer.SetReadBitPos(arg * 13 - 40);
                break;
            default:
                buffer.WriteBits(static_cast<int32_t>(op * 0x01010101u), arg + 1);
                buffer.WriteString(std::string(static_cast<size_t>(arg), 'x'));
                break;
        }
        // Checked after each operation, so an abort points at the one that moved a position out of
        // range.
        if (buffer.GetReadBitPos() < 0 || buffer.GetWriteBitPos() > buffer.GetDataBitSize())
            std::abort();
    }
    (void)buffer.AtEnd();
    return 0;
}
