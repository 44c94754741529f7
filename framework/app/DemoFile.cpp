/*
 * Turns a demo file image into a DemoFile and back. Parsing runs front to back: magic number,
 * version, seed, product version, marker block from version 2 on, final update, then the rest of
 * the image as the event stream. ImageReader refuses to pass the end of the image, and the marker
 * block goes through the same checked readers as the event stream. Serialize writes the fields in
 * the same order, so a change to one side needs the matching change in the other.
 */
#include "framework/app/DemoFile.h"

#include "framework/app/DemoStream.h"

#include <cstring>

namespace Vela
{

namespace
{

const char* const kInvalid = "Invalid demo file.";

// Little-endian fields of a file image, each checked against what is left.
class ImageReader
{
public:
    ImageReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    // Cannot wrap below zero, because the position moves only after a count has been checked
    // against what is left.
    size_t Left() const { return mSize - mPosition; }
    bool Bytes(void* out, size_t count)
    {
        if (count > Left())
            return false;
        // A null image comes with size 0, so memcpy is not handed its null pointer.
        if (count > 0)
            std::memcpy(out, mData + mPosition, count);
        mPosition += count;
        return true;
    }
    bool Skip(size_t count)
    {
        if (count > Left())
            return false;
        mPosition += count;
        return true;
    }
    bool U16(uint16_t* value)
    {
        uint8_t bytes[2];
        if (!Bytes(bytes, 2))
            return false;
        *value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more shifted by
    // 24 would not fit an int; 78 56 34 12 reads as 0x12345678.
    bool U32(uint32_t* value)
    {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4))
            return false;
        *value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                 (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    const uint8_t* Here() const { return mData + mPosition; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool DemoFile::Parse(const uint8_t* data, size_t size, const std::string& productVersion,
                     std::string* error)
{
    return ParseImage(data, size, &productVersion, error);
}

bool DemoFile::Parse(const uint8_t* data, size_t size, std::string* error)
{
    return ParseImage(data, size, nullptr, error);
}

// A null product version accepts any. Fields are filled as they are read, so after a failure the
// object can hold a mix of new and earlier values.
bool DemoFile::ParseImage(const uint8_t* data, size_t size, const std::string* productVersion,
                          std::string* error)
{
    mMarkers.clear();
    mStream.Clear();
    if (data == nullptr)
        size = 0;
    ImageReader reader(data, size);
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!reader.U32(&magic) || magic != kMagic || !reader.U32(&version) || !reader.U32(&mSeed))
        return Fail(error, kInvalid);
    mVersion = static_cast<int32_t>(version);

    uint16_t length = 0;
    if (!reader.U16(&length))
        return Fail(error, kInvalid);
    // Only the first 255 characters count; the rest is passed over so the
    // fields after it stay in place.
    const size_t kept = length < kMaxVersionLength ? length : kMaxVersionLength;
    mProductVersion.assign(kept, '\0');
    if (!reader.Bytes(mProductVersion.data(), kept) || !reader.Skip(length - kept))
        return Fail(error, kInvalid);
    if (productVersion != nullptr && mProductVersion != *productVersion)
        return Fail(error, "This demo file appears to be for '" + mProductVersion + "'");

    if (mVersion >= 2)
    {
        uint32_t blockLength = 0;
        // A length equal to the bytes left is refused too, since the final update and the stream
        // must still follow the block.
        if (!reader.U32(&blockLength) || blockLength >= reader.Left() ||
            blockLength > static_cast<uint32_t>(Buffer::kMaxBytes))
            return Fail(error, kInvalid);
        Buffer block;
        block.SetData(reader.Here(), static_cast<int32_t>(blockLength));
        reader.Skip(blockLength);
        int32_t count = 0;
        if (!ReadDemoBits(block, 32, false, &count) || count < 0)
            return Fail(error, kInvalid);
        // A count far above the real number of markers ends at the first read that the block
        // cannot satisfy, so it needs no limit of its own.
        for (int32_t i = 0; i < count; ++i)
        {
            DemoMarker marker;
            if (!ReadDemoString(block, &marker.mName) ||
                !ReadDemoBits(block, 32, false, &marker.mUpdate))
                return Fail(error, kInvalid);
            mMarkers.push_back(marker);
        }
    }

    uint32_t finalUpdate = 0;
    if (!reader.U32(&finalUpdate) || reader.Left() == 0 ||
        reader.Left() > static_cast<size_t>(Buffer::kMaxBytes))
        return Fail(error, kInvalid);
    mFinalUpdate = static_cast<int32_t>(finalUpdate);
    mStream.WriteBytes(reader.Here(), static_cast<int32_t>(reader.Left()));
    mStream.SeekFront();
    // The check puts the read position back, so the stream is still at its front on success.
    if (!CheckDemoStream(mStream))
        return Fail(error, kInvalid);
    return true;
}

std::vector<uint8_t> DemoFile::Serialize() const
{
    std::vector<uint8_t> out;
    PutU32(out, kMagic);
    PutU32(out, static_cast<uint32_t>(kVersion));
    PutU32(out, mSeed);
    // The length field has 16 bits; a longer text is cut to 65535 bytes so that the count and the
    // bytes agree.
    const size_t length = mProductVersion.size() < 0xFFFF ? mProductVersion.size() : 0xFFFF;
    PutU16(out, static_cast<uint16_t>(length));
    out.insert(out.end(), mProductVersion.begin(), mProductVersion.begin() + length);

    Buffer block;
    block.WriteLong(static_cast<int32_t>(mMarkers.size()));
    for (const DemoMarker& marker : mMarkers)
    {
        block.WriteString(marker.mName);
        block.WriteLong(marker.mUpdate);
    }
    // With no markers the block still holds its count of 0, which ParseImage requires.
    PutU32(out, static_cast<uint32_t>(block.GetDataLen()));
    if (block.GetDataLen() > 0)
        out.insert(out.end(), block.GetDataPtr(), block.GetDataPtr() + block.GetDataLen());

    PutU32(out, static_cast<uint32_t>(mFinalUpdate));
    if (mStream.GetDataLen() > 0)
        out.insert(out.end(), mStream.GetDataPtr(), mStream.GetDataPtr() + mStream.GetDataLen());
    return out;
}

} // namespace Vela
