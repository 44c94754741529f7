/*
 * Reads the bit-packed records of a demo stream without running past its end. The helpers compare
 * the bits they need with DemoBitsLeft before touching the Buffer, whose own readers return 0 at
 * the end instead of reporting it. A record is taken in two steps, ReadDemoRecordHeader and then
 * the payload that the header calls for; CheckDemoStream repeats them over the whole stream, using
 * SkipDemoPayload for the second.
 */
#include "framework/app/DemoStream.h"

#include <limits>

namespace Vela
{

int64_t DemoBitsLeft(const Buffer& stream)
{
    // Negative when the read position has been set beyond the end, which makes the checked reads
    // fail.
    return int64_t{stream.GetDataBitSize()} - stream.GetReadBitPos();
}

bool DemoStreamAtEnd(const Buffer& stream)
{
    return DemoBitsLeft(stream) < kDemoMinRecordBits;
}

bool ReadDemoBits(Buffer& stream, int32_t count, bool isSigned, int32_t* value)
{
    if (count < 1 || count > 32 || DemoBitsLeft(stream) < count)
        return false;
    *value = stream.ReadBits(count, isSigned);
    return true;
}

bool ReadDemoBytes(Buffer& stream, int64_t count, std::vector<uint8_t>* bytes)
{
    // Comparing before the resize keeps a corrupt count from causing a huge allocation, and the
    // 64-bit product cannot overflow for a 32-bit count.
    if (count < 0 || DemoBitsLeft(stream) < count * 8)
        return false;
    bytes->resize(static_cast<size_t>(count));
    stream.ReadBytes(bytes->data(), static_cast<int32_t>(count));
    return true;
}

bool ReadDemoBlock(Buffer& stream, std::vector<uint8_t>* bytes)
{
    int32_t count = 0;
    // A stored count of 2^31 or more arrives as a negative int, which ReadDemoBytes refuses.
    return ReadDemoBits(stream, 32, false, &count) && ReadDemoBytes(stream, count, bytes);
}

bool ReadDemoString(Buffer& stream, std::string* text)
{
    int32_t length = 0;
    std::vector<uint8_t> bytes;
    // The writer never stores a negative length.
    if (!ReadDemoBits(stream, 16, true, &length) || length < 0 ||
        !ReadDemoBytes(stream, length, &bytes))
        return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadDemoRecordHeader(Buffer& stream, DemoRecordHeader* header)
{
    int32_t form = 0;
    // The 10 bits that the end test guarantees hold a whole long header, 4 + 1 + 5, or a short
    // button record with its payload, 4 + 1 + 1 + 4.
    if (DemoStreamAtEnd(stream) || !ReadDemoBits(stream, 4, false, &header->mDelta) ||
        !ReadDemoBits(stream, 1, false, &form))
        return false;
    header->mShort = form == 1;
    return ReadDemoBits(stream, header->mShort ? 1 : 5, false, &header->mCommand);
}

namespace
{

bool SkipBits(Buffer& stream, int64_t count)
{
    if (count < 0 || DemoBitsLeft(stream) < count)
        return false;
    stream.SetReadBitPos(static_cast<int32_t>(stream.GetReadBitPos() + count));
    return true;
}

} // namespace

bool SkipDemoPayload(Buffer& stream, const DemoRecordHeader& header)
{
    // Moves take 6 + 6 bits, buttons 1 + 3.
    if (header.mShort)
        return SkipBits(stream, header.mCommand == DemoShortCommand::MouseMove ? 12 : 4);
    int32_t value = 0;
    std::vector<uint8_t> bytes;
    std::string text;
    switch (header.mCommand)
    {
        case DemoLongCommand::MouseTo:
            return SkipBits(stream, 24);
        case DemoLongCommand::Activate:
        case DemoLongCommand::RegistryWrite:
            return SkipBits(stream, 1);
        case DemoLongCommand::Minimize:
        case DemoLongCommand::KeyDown:
        case DemoLongCommand::KeyUp:
        case DemoLongCommand::Char:
        case DemoLongCommand::MouseWheel:
            return SkipBits(stream, 8);
        case DemoLongCommand::DisplayMode:
            return SkipBits(stream, 16);
        case DemoLongCommand::RegistryRead:
            if (!ReadDemoBits(stream, 1, false, &value))
                return false;
            // A first bit of 0 ends the record; otherwise 32 bits and a counted block follow.
            return value == 0 || (SkipBits(stream, 32) && ReadDemoBlock(stream, &bytes));
        case DemoLongCommand::FileRead:
            if (!ReadDemoBits(stream, 1, false, &value))
                return false;
            return value == 0 || ReadDemoBlock(stream, &bytes);
        case DemoLongCommand::HttpResult:
            return SkipBits(stream, 40) && ReadDemoString(stream, &text);
        case DemoLongCommand::DataBlock:
            return ReadDemoBlock(stream, &bytes);
        default:
            // The other commands carry nothing.
            return true;
    }
}

bool CheckDemoStream(Buffer& stream)
{
    const int32_t start = stream.GetReadBitPos();
    int64_t update = 0;
    bool valid = true;
    // Each header that is read uses at least 6 bits, so the loop ends.
    while (valid && !DemoStreamAtEnd(stream))
    {
        DemoRecordHeader header;
        valid = ReadDemoRecordHeader(stream, &header) && SkipDemoPayload(stream, header);
        update += header.mDelta;
        // The running sum is 64-bit, so passing the int32_t limit shows up here before anything
        // wraps.
        if (update > std::numeric_limits<int32_t>::max())
            valid = false;
    }
    stream.SetReadBitPos(start);
    return valid;
}

} // namespace Vela
