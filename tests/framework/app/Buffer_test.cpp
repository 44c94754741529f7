/*
 * Writes fields into a bit stream and reads them back, checking values, exact bytes and positions.
 * A buffer keeps separate read and write positions, both counted in bits, so a test can write a
 * run of fields and read it from the start without rewinding. The fields carry no description of
 * themselves: reads have to repeat the order and widths of the writes, and one wrong width shifts
 * what follows. The later tests cover short data, extreme lengths and replaced bytes.
 */
#include "framework/app/Buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// An empty buffer has a null data pointer, which becomes an empty vector here. A partly filled
// last byte counts as a whole one.
std::vector<uint8_t> Bytes(const Vela::Buffer& buffer)
{
    const uint8_t* data = buffer.GetDataPtr();
    return data == nullptr ? std::vector<uint8_t>()
                           : std::vector<uint8_t>(data, data + buffer.GetDataLen());
}

Vela::Buffer FromBytes(const std::vector<uint8_t>& bytes)
{
    Vela::Buffer buffer;
    EXPECT_TRUE(buffer.SetData(bytes.data(), static_cast<int32_t>(bytes.size())));
    return buffer;
}

TEST(Buffer, PacksFieldsLeastSignificantBitFirst)
{
    Vela::Buffer buffer;
    buffer.WriteBits(5, 3);
    buffer.WriteByte(0xAB);
    // 5 is 101 and takes bits 0 to 2. The low five bits of 0xAB, 01011, fill the rest of the first
    // byte: 01011101 is 0x5D. Its high three bits, 101, start the second byte as 0x05, which makes
    // 3 + 8 = 11 bits.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x5D, 0x05}));
    EXPECT_EQ(buffer.GetDataBitSize(), 11);
    EXPECT_EQ(buffer.ReadBits(3, false), 5);
    EXPECT_EQ(buffer.ReadByte(), 0xAB);

    Vela::Buffer aligned;
    aligned.WriteShort(0x1234);
    aligned.WriteLong(0x11223344);
    aligned.WriteBits(0x1FF, 4); // only the low bits are kept
    // Whole numbers go out low byte first. The last field keeps four of its nine set bits, 0x0F,
    // and the size is 16 + 32 + 4 = 52 bits.
    EXPECT_EQ(Bytes(aligned), (std::vector<uint8_t>{0x34, 0x12, 0x44, 0x33, 0x22, 0x11, 0x0F}));
    EXPECT_EQ(aligned.GetDataBitSize(), 52);
}

TEST(Buffer, RoundTripsEveryFieldAtEveryAlignment)
{
    const uint8_t raw[] = {0x00, 0xFF, 0x80};
    for (int32_t offset = 0; offset < 8; ++offset)
    {
        Vela::Buffer buffer;
        // The leading bits are all ones, so a field that mixes in bits of its neighbour shows up
        // as a wrong value.
        if (offset > 0)
            buffer.WriteBits(-1, offset);
        buffer.WriteByte(0xC3);
        buffer.WriteBoolean(true);
        buffer.WriteShort(-2);
        buffer.WriteLong(INT32_MIN);
        buffer.WriteString("bird");
        buffer.WriteBits(-5, 7);
        buffer.WriteBits(0x89ABCDEF, 32);
        buffer.WriteBytes(raw, 3);
        // The length rounds up to whole bytes: 11 bits would need (11 + 7) / 8 = 2.
        EXPECT_EQ(buffer.GetDataLen(), (buffer.GetWriteBitPos() + 7) / 8);

        SCOPED_TRACE(offset);
        if (offset > 0)
        {
            // Ones read as a signed field give -1 at any width from 1 to 7; a field of no bits has
            // no sign to extend, hence the guard.
            EXPECT_EQ(buffer.ReadBits(offset, true), -1);
        }
        EXPECT_EQ(buffer.ReadByte(), 0xC3);
        EXPECT_TRUE(buffer.ReadBoolean());
        EXPECT_EQ(buffer.ReadShort(), -2);
        EXPECT_EQ(buffer.ReadLong(), INT32_MIN);
        EXPECT_EQ(buffer.ReadString(), "bird");
        EXPECT_EQ(buffer.ReadBits(7, true), -5);
        // At the full 32 bits the top bit lands in the sign of the returned int32_t even for an
        // unsigned read, so the comparison needs the cast.
        EXPECT_EQ(static_cast<uint32_t>(buffer.ReadBits(32, false)), 0x89ABCDEFu);
        uint8_t back[3] = {};
        buffer.ReadBytes(back, 3);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(raw, raw + 3));
        EXPECT_TRUE(buffer.AtEnd());
    }
}

TEST(Buffer, ReadBitsSignExtension)
{
    struct Case
    {
        int32_t value, count;
        bool isSigned;
        int32_t expected;
    };
    // The top bit of the field is its sign. 62 is 111110 in six bits, so signed it is 62 - 64 =
    // -2, while 30 is 011110 and stays 30. A single set bit is therefore -1.
    const Case cases[] = {
        {62, 6, true, -2}, {62, 6, false, 62}, {30, 6, true, 30},
        {1, 1, true, -1},  {-1, 32, true, -1}, {0, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        Vela::Buffer buffer;
        buffer.WriteBits(c.value, c.count);
        EXPECT_EQ(buffer.ReadBits(c.count, c.isSigned), c.expected) << c.value << "/" << c.count;
    }
}

TEST(Buffer, ReadsPastTheEndAreSafe)
{
    Vela::Buffer oneByte = FromBytes({0x7F});
    // Seven bits are left, one too few for a byte. ReadByte then gives 0 and does not move, unlike
    // the bit reads below, which take what there is.
    oneByte.SetReadBitPos(1);
    EXPECT_EQ(oneByte.ReadByte(), 0);
    EXPECT_EQ(oneByte.GetReadBitPos(), 1);

    // Bit reads run on to the end of the last byte, beyond the data size.
    Vela::Buffer threeBits;
    threeBits.WriteBits(7, 3);
    EXPECT_EQ(threeBits.ReadBits(8, false), 7);
    EXPECT_EQ(threeBits.GetReadBitPos(), 8);
    EXPECT_EQ(threeBits.ReadBits(4, true), 0);
    EXPECT_EQ(threeBits.GetReadBitPos(), 8);

    Vela::Buffer empty;
    EXPECT_EQ(empty.ReadLong(), 0);
    EXPECT_EQ(empty.ReadShort(), 0);
    EXPECT_FALSE(empty.ReadBoolean());
    EXPECT_EQ(empty.ReadString(), "");
    EXPECT_EQ(empty.GetReadBitPos(), 0);

    // A length beyond the data: the missing bytes read as 0.
    Vela::Buffer shortString = FromBytes({5, 0, 'a', 'b'});
    // The expected text needs its explicit length, or it would end at the first zero. The position
    // moves only over bytes that exist: 16 bits of length and 16 of text.
    EXPECT_EQ(shortString.ReadString(), std::string("ab\0\0\0", 5));
    EXPECT_EQ(shortString.GetReadBitPos(), 32);

    Vela::Buffer huge;
    EXPECT_EQ(huge.ReadBits(1000, false), 0);
}

TEST(Buffer, StringLengths)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    // The length is a signed 16-bit number, low byte first: 0x00, 0x80 is -32768 and 0xFF, 0xFF is
    // -1. Both give an empty string and use up just the 16 bits of the length.
    const Case cases[] = {
        {{0, 0, 'x'}, ""},
        {{0x00, 0x80, 'x'}, ""}, // negative length
        {{0xFF, 0xFF, 'x'}, ""},
        {{1, 0, 'x'}, "x"},
    };
    for (const Case& c : cases)
    {
        Vela::Buffer buffer = FromBytes(c.bytes);
        EXPECT_EQ(buffer.ReadString(), c.expected);
        EXPECT_EQ(buffer.GetReadBitPos(), 16 + 8 * static_cast<int32_t>(c.expected.size()));
    }
}

TEST(Buffer, OverlongStringIsCutToTheLongestReadableLength)
{
    // The longest length a signed 16-bit field holds, one more, and one beyond 16 bits. Uncut,
    // 32768 would read back as negative and 70000 as 70000 - 65536 = 4464, leaving the following
    // byte out of step. The 'a' in front shows that the start of the text is what is kept.
    for (size_t length : {size_t{32767}, size_t{32768}, size_t{70000}})
    {
        std::string text(length, 'q');
        text[0] = 'a';
        Vela::Buffer buffer;
        buffer.WriteString(text);
        buffer.WriteByte(0x5A);
        EXPECT_EQ(buffer.ReadString(), text.substr(0, 32767)) << length;
        EXPECT_EQ(buffer.ReadByte(), 0x5A) << "stream out of step after " << length;
    }
}

TEST(Buffer, EmptyClearAndSetData)
{
    Vela::Buffer buffer;
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_TRUE(buffer.AtEnd());

    // Moves both positions off zero first, so that the checks after Clear can tell a reset from a
    // fresh buffer.
    buffer.WriteLong(42);
    buffer.ReadByte();
    buffer.Clear();
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.GetReadBitPos(), 0);
    EXPECT_EQ(buffer.GetWriteBitPos(), 0);

    const uint8_t data[] = {1, 2, 3};
    ASSERT_TRUE(buffer.SetData(data, 3));
    EXPECT_EQ(buffer.GetDataLen(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(buffer.AtEnd());
        EXPECT_EQ(buffer.ReadByte(), data[i]);
    }
    EXPECT_TRUE(buffer.AtEnd());

    buffer.SeekFront();
    EXPECT_EQ(buffer.ReadByte(), 1);

    // Refused counts leave the bytes alone, and nothing is read from the source.
    EXPECT_FALSE(buffer.SetData(data, -1));
    EXPECT_FALSE(buffer.SetData(data, Vela::Buffer::kMaxBytes + 1));
    EXPECT_FALSE(buffer.SetData(nullptr, 4));
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Buffer, WritesStaySafeWhenTheBytesWereReplaced)
{
    Vela::Buffer buffer;
    buffer.WriteBits(1, 3);
    ASSERT_TRUE(buffer.SetData(nullptr, 0)); // array empty, write position still 3
    buffer.WriteByte(0xFF);
    buffer.WriteBits(-1, 9);
    // The byte takes bits 3 to 10 and the nine ones bits 11 to 19, 20 in all. The 1 written
    // earlier went with the old array, so bits 0 to 2 are zero and the first byte is 0xF8.
    EXPECT_EQ(buffer.GetDataBitSize(), 20);
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0xF8, 0xFF, 0x0F}));

    // Appending the buffer to itself.
    const uint8_t start[] = {1, 2, 3};
    Vela::Buffer self;
    self.WriteBytes(start, 3);
    // The source lies in the array that has to grow for this write, so its bytes must stay
    // readable until they are copied.
    self.WriteBytes(self.GetDataPtr(), self.GetDataLen());
    EXPECT_EQ(Bytes(self), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
}

} // namespace
