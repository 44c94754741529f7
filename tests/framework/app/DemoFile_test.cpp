/*
 * Builds demo files byte by byte, apart from the class's own writer, and checks which of them the
 * parser takes and with what message it refuses the others. The helpers append fields in file
 * order, since the format has no field names and a reader finds each field only by the sizes of
 * those before it. The result of a parse is reduced to one string, which lets tables of cases
 * compare it directly. The last test fills the stream with bit-packed records, whose lengths have
 * to fit what is left of it.
 */
#include "framework/app/DemoFile.h"
#include "framework/app/DemoStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;

namespace
{

using Bytes = std::vector<uint8_t>;

// Low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length is 16 bits, low byte first, with no ending zero after the text: 300 characters are
// announced as 2C 01. Without the prefix only the characters are added.
void PutText(Bytes& out, const std::string& text, bool withLength16 = true)
{
    if (withLength16)
    {
        out.push_back(static_cast<uint8_t>(text.size()));
        out.push_back(static_cast<uint8_t>(text.size() >> 8));
    }
    out.insert(out.end(), text.begin(), text.end());
}

// A file of the given version: header, marker block (version 2), final
// update and the stream bytes.
Bytes File(uint32_t version, const std::string& productVersion, const Bytes& markerBlock,
           uint32_t finalUpdate, const Bytes& stream)
{
    Bytes out;
    Put32(out, DemoFile::kMagic);
    Put32(out, version);
    Put32(out, 0x01020304);
    PutText(out, productVersion);
    if (version >= 2)
    {
        Put32(out, static_cast<uint32_t>(markerBlock.size()));
        out.insert(out.end(), markerBlock.begin(), markerBlock.end());
    }
    Put32(out, finalUpdate);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// A block without markers still holds its count, so it is four bytes long, not zero.
Bytes EmptyMarkers()
{
    Bytes block;
    Put32(block, 0);
    return block;
}

// Returns an empty string when the file is accepted, otherwise the parser's message.
std::string ParseError(const Bytes& bytes, const std::string& productVersion = "1.0")
{
    DemoFile demo;
    std::string error;
    return demo.Parse(bytes.data(), bytes.size(), productVersion, &error) ? "" : error;
}

} // namespace

TEST(DemoFile, IsWrittenByteForByteAndReadBack)
{
    DemoFile demo;
    demo.mSeed = 0x01020304;
    demo.mProductVersion = "1.2";
    demo.mMarkers.push_back(DemoMarker{"Boss", 500});
    demo.mFinalUpdate = 1234;
    demo.mStream.WriteByte(0xAB);
    demo.mStream.WriteByte(0xCD);

    // The marker block's length, 0x0E, covers the count (4), the name's length (2), "Boss" (4) and
    // the update (4), but not the length field itself. 500 is 0x01F4 and 1234 is 0x04D2, each low
    // byte first.
    const Bytes expected = {0x78, 0xEF, 0xBE, 0x42,      // magic
                            0x02, 0x00, 0x00, 0x00,      // version
                            0x04, 0x03, 0x02, 0x01,      // seed
                            0x03, 0x00, '1',  '.',  '2', // product version
                            0x0E, 0x00, 0x00, 0x00,      // marker block length
                            0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 'B',
                            'o',  's',  's',  0xF4, 0x01, 0x00, 0x00, // one marker
                            0xD2, 0x04, 0x00, 0x00,                   // final update
                            0xAB, 0xCD};                              // stream
    const Bytes written = demo.Serialize();
    EXPECT_EQ(written, expected);

    DemoFile read;
    std::string error;
    ASSERT_TRUE(read.Parse(written.data(), written.size(), "1.2", &error)) << error;
    EXPECT_EQ(read.mSeed, 0x01020304u);
    EXPECT_EQ(read.mFinalUpdate, 1234);
    ASSERT_EQ(read.mMarkers.size(), 1u);
    EXPECT_EQ(read.mMarkers.front().mName, "Boss");
    EXPECT_EQ(read.mMarkers.front().mUpdate, 500);
    EXPECT_EQ(read.mStream.GetDataLen(), 2);
    // Playback begins at the first record, so the stream has to be at its start after parsing.
    EXPECT_EQ(read.mStream.GetReadBitPos(), 0);
}

TEST(DemoFile, ReaderErrors)
{
    const std::string invalid = "Invalid demo file.";
    const Bytes oneEvent = {0x00};
    // The count says two markers, but the block ends after one.
    Bytes twoMarkersPromised;
    Put32(twoMarkersPromised, 2);
    PutText(twoMarkersPromised, "only one");
    Put32(twoMarkersPromised, 7);
    Bytes badMagic = File(2, "1.0", EmptyMarkers(), 10, oneEvent);
    badMagic[0] ^= 1;
    Bytes blockToTheEnd = File(2, "1.0", EmptyMarkers(), 10, oneEvent);
    // The block claims what is left after its length field: the final
    // update number would have no room.
    blockToTheEnd[4 + 4 + 4 + 2 + 3] = static_cast<uint8_t>(4 + 4 + 1);

    struct Case
    {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"version 2 with one event byte", File(2, "1.0", EmptyMarkers(), 10, oneEvent), ""},
        {"version 1 without a marker block", File(1, "1.0", {}, 10, oneEvent), ""},
        {"no event bytes", File(2, "1.0", EmptyMarkers(), 10, {}), invalid},
        {"wrong magic", badMagic, invalid},
        {"another version", File(2, "0.9", EmptyMarkers(), 10, oneEvent),
         "This demo file appears to be for '0.9'"},
        {"marker block up to the end", blockToTheEnd, invalid},
        {"fewer markers than counted", File(2, "1.0", twoMarkersPromised, 10, oneEvent), invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.bytes), c.error) << c.name;

    // Every file cut short anywhere in its header is refused.
    const Bytes good = File(2, "1.0", EmptyMarkers(), 10, oneEvent);
    // The largest size drops only the event byte. The header is whole then, but a stream without
    // bytes is refused as well.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_EQ(ParseError(Bytes(good.begin(), good.begin() + size)), invalid) << size;
}

TEST(DemoFile, ALongProductVersionIsComparedByItsFirst255Characters)
{
    const std::string version(300, 'v');
    const std::string kept(255, 'v');
    const Bytes bytes = File(2, version, EmptyMarkers(), 10, {0x00});
    // The reader keeps 255 of the 300 characters and compares those with the whole expected text,
    // so the full version does not match its own file and the message names the shortened one.
    EXPECT_EQ(ParseError(bytes, version), "This demo file appears to be for '" + kept + "'");
    EXPECT_EQ(ParseError(bytes, kept), "") << "the rest is passed over, the fields stay in place";
}

TEST(DemoFile, EveryRecordOfTheStreamIsCheckedAgainstTheBitsLeft)
{
    // The data length counts whole bytes, so the unused bits of the last one become part of the
    // file's stream.
    auto fileWith = [](const Buffer& stream)
    {
        return File(2, "1.0", EmptyMarkers(), 10,
                    Bytes(stream.GetDataPtr(), stream.GetDataPtr() + stream.GetDataLen()));
    };
    // The long form of a record: four bits, a 0 and a five-bit command, 10 bits together. The
    // short mouse move below has a 1 in the fifth place and a single bit after it.
    auto header = [](Buffer& stream, int32_t command)
    {
        stream.WriteBits(0, 4);
        stream.WriteBits(0, 1);
        stream.WriteBits(command, 5);
    };

    // A registry read whose byte count runs past the end of the stream.
    Buffer registry;
    header(registry, DemoLongCommand::RegistryRead);
    registry.WriteBits(1, 1);
    registry.WriteLong(4);
    registry.WriteLong(1000);
    // Just four bytes follow the count of 1000.
    registry.WriteLong(0);
    EXPECT_EQ(ParseError(fileWith(registry)), "Invalid demo file.");

    // An HTTP result whose text claims a negative length.
    Buffer http;
    header(http, DemoLongCommand::HttpResult);
    http.WriteLong(1);
    http.WriteBits(0, 8);
    // Buffer's ReadString takes a negative length as an empty text, so the check has to judge the
    // length itself.
    http.WriteShort(-5);
    EXPECT_EQ(ParseError(fileWith(http)), "Invalid demo file.");

    // A short mouse move cut after its header.
    Buffer cut;
    cut.WriteBits(0, 4);
    cut.WriteBits(1, 1);
    cut.WriteBits(0, 1);
    // The 10 bits written round up to two bytes, so six zero bits of padding follow, and the move
    // still does not fit.
    cut.WriteBits(0, 4);
    EXPECT_EQ(ParseError(fileWith(cut)), "Invalid demo file.");

    // Whole records of every layout, then the padding of the last byte.
    Buffer whole;
    header(whole, DemoLongCommand::FileRead);
    whole.WriteBits(1, 1);
    whole.WriteLong(2);
    whole.WriteBytes("ab", 2);
    header(whole, DemoLongCommand::DataBlock);
    // A block of length 0 is complete with no bytes after it.
    whole.WriteLong(0);
    header(whole, DemoLongCommand::DisplayMode);
    whole.WriteBoolean(true);
    whole.WriteBits(60, 8);
    header(whole, DemoLongCommand::Close);
    // The records are not aligned to bytes, so up to seven bits may be left after the last one;
    // they must not count as a record cut short.
    EXPECT_EQ(ParseError(fileWith(whole)), "");
}
