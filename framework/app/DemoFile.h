#pragma once

#include "framework/app/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vela
{

// A named point of a demo, shown by the playback's marker list.
struct DemoMarker
{
    std::string mName;
    int32_t mUpdate = 0;
};

// A demo file: the header of the recorded run and its event stream. All
// integers are little-endian; the writer always writes version 2, which
// carries the marker block that version 1 lacks.
class DemoFile
{
public:
    static constexpr uint32_t kMagic = 0x42BEEF78;
    static constexpr int32_t kVersion = 2;
    // Longer product versions are compared by this many characters.
    static constexpr int32_t kMaxVersionLength = 255;

    int32_t mVersion = kVersion;
    uint32_t mSeed = 0;
    std::string mProductVersion;
    std::list<DemoMarker> mMarkers;
    int32_t mFinalUpdate = 0;
    // At its front after Parse.
    Buffer mStream;

    // Reads a whole file image made for the given product version. On failure
    // the error is the text to show. Every field is checked against the bytes
    // left, and so is every record of the stream.
    bool Parse(const uint8_t* data, size_t size, const std::string& productVersion,
               std::string* error);
    // The same for any product version: the entry point for fuzzing the reader.
    bool Parse(const uint8_t* data, size_t size, std::string* error);
    std::vector<uint8_t> Serialize() const;

private:
    bool ParseImage(const uint8_t* data, size_t size, const std::string* productVersion,
                    std::string* error);
};

} // namespace Vela
