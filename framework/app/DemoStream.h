#pragma once

#include "framework/app/Buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

// The records of a demo's event stream. Each is packed bit by bit: a 4-bit
// update delta, a form bit (1 short, 0 long), the command (1 bit short, 5 bits
// long) and the command's payload.
namespace DemoShortCommand
{
// dx, dy: 6 bits signed each.
constexpr int32_t MouseMove = 0;
// Down bit, then the click code in 3 bits signed.
constexpr int32_t MouseButton = 1;
} // namespace DemoShortCommand

namespace DemoLongCommand
{
// x, y: 12 bits each, read signed.
constexpr int32_t MouseTo = 0;
constexpr int32_t Activate = 1;
constexpr int32_t Minimize = 2;
constexpr int32_t KeyDown = 3;
constexpr int32_t KeyUp = 4;
constexpr int32_t Char = 5;
constexpr int32_t Close = 6;
constexpr int32_t MouseEnter = 7;
constexpr int32_t MouseLeave = 8;
constexpr int32_t LoadingCompleted = 9;
constexpr int32_t RegistryRead = 11;
constexpr int32_t RegistryWrite = 12;
constexpr int32_t FileRead = 15;
constexpr int32_t HttpResult = 17;
constexpr int32_t DataBlock = 18;
constexpr int32_t MouseWheel = 21;
constexpr int32_t DisplayMode = 23;
constexpr int32_t Filler = 31;
} // namespace DemoLongCommand

// The largest update delta one header holds; longer gaps take filler records.
constexpr int32_t kDemoMaxDelta = 15;
// The shortest record; fewer bits left are the padding of the stream's last byte.
constexpr int32_t kDemoMinRecordBits = 10;

struct DemoRecordHeader
{
    int32_t mDelta = 0;
    bool mShort = false;
    int32_t mCommand = 0;
};

// Bits after the read position.
int64_t DemoBitsLeft(const Buffer& stream);
// No whole record is left.
bool DemoStreamAtEnd(const Buffer& stream);

// Checked reads: false, with nothing read, when the stream does not hold them.
bool ReadDemoBits(Buffer& stream, int32_t count, bool isSigned, int32_t* value);
bool ReadDemoBytes(Buffer& stream, int64_t count, std::vector<uint8_t>* bytes);
// A 32-bit byte count, then the bytes (file reads and data blocks).
bool ReadDemoBlock(Buffer& stream, std::vector<uint8_t>* bytes);
// A 16-bit length, then the bytes (Buffer::WriteString).
bool ReadDemoString(Buffer& stream, std::string* text);
bool ReadDemoRecordHeader(Buffer& stream, DemoRecordHeader* header);
// Reads past the payload of a record by its command's layout.
bool SkipDemoPayload(Buffer& stream, const DemoRecordHeader& header);

// Walks every record from the read position to the end of the stream; false
// when one is cut short or the update numbers overflow. The read position is
// left where it was.
bool CheckDemoStream(Buffer& stream);

} // namespace Vela
