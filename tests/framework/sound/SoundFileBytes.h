#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builders of the bytes of WAV and AU files, for tests and fuzz seeds.
namespace Vela::Test
{

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}
inline void PutU32BigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
inline void PutText(Bytes& out, const std::string& text)
{
    // Byte by byte: GCC 12 warns falsely on inserting the range.
    for (char c : text)
        out.push_back(static_cast<uint8_t>(c));
}
inline void PutChunk(Bytes& out, const std::string& id, const Bytes& body)
{
    PutText(out, id);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}
inline Bytes FormatChunkBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes body;
    PutU16(body, tag);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * channels * bits / 8);
    PutU16(body, static_cast<uint16_t>(channels * bits / 8));
    PutU16(body, bits);
    return body;
}
// "RIFF", a size that is not checked, "WAVE", then the chunks as given.
inline Bytes Riff(const std::vector<std::pair<std::string, Bytes>>& chunks)
{
    Bytes body;
    for (const auto& [id, chunk] : chunks)
        PutChunk(body, id, chunk);
    Bytes out;
    PutText(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(body.size() + 4));
    PutText(out, "WAVE");
    // Copied into place: GCC 12 warns falsely on inserting it.
    const size_t header = out.size();
    out.resize(header + body.size());
    std::copy(body.begin(), body.end(), out.begin() + header);
    return out;
}
inline Bytes Wave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data)
{
    return Riff({{"fmt ", FormatChunkBody(1, channels, rate, bits)}, {"data", data}});
}
// 16-bit samples as bytes.
inline Bytes Samples16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t sample : samples)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}
inline Bytes Au(uint32_t offset, uint32_t size, uint32_t encoding, uint32_t rate, uint32_t channels,
                const Bytes& data, const Bytes& annotation = {})
{
    Bytes out;
    PutText(out, ".snd");
    PutU32BigEndian(out, offset);
    PutU32BigEndian(out, size);
    PutU32BigEndian(out, encoding);
    PutU32BigEndian(out, rate);
    PutU32BigEndian(out, channels);
    out.insert(out.end(), annotation.begin(), annotation.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace Vela::Test
