/*
 * Checks how error codes of DirectDraw, Direct3D and DirectSound are turned into text: a known
 * code gives its constant's name, any other its hex digits.
 */
#include "framework/debug/DirectXErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

// The code is unsigned so that the table can hold values with the top bit set; the calls cast it
// to the signed type the function takes.
struct NameCase
{
    uint32_t code;
    const char* name;
};

TEST(DirectXErrors, NamesKnownCodes)
{
    const NameCase cases[] = {
        {0x887601C2u, "DDERR_SURFACELOST"},
        {0x8876013Du, "DDERR_NOT4BITCOLORINDEX"},
        {0x88760140u, "DDERR_NOT8BITCOLOR"},
        {0x88760091u, "DDERR_INVALIDPIXELFORMAT"},
        {0x88760005u, "DDERR_ALREADYINITIALIZED"},
        {0x887602BBu, "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x887602E9u, "D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY"},
        {0x887602EAu, "D3DERR_ZBUFF_NEEDS_VIDEOMEMORY"},
        {0x88760302u, "D3DERR_INBEGIN"},
        {0x887602BCu, "D3DERR_BADMAJORVERSION"},
        {0x887602D1u, "D3DERR_TEXTURE_CREATE_FAILED"},
        {0x88760836u, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x88780096u, "DSERR_BUFFERLOST"},
        {0x8878000Au, "DSERR_ALLOCATED"},
        {0x88780082u, "DSERR_ALREADYINITIALIZED"},
        {0x887800AAu, "DSERR_UNINITIALIZED"},
        // Generic COM codes come back under their display or sound alias.
        {0x80004001u, "DDERR_UNSUPPORTED"},
        {0x80004002u, "DSERR_NOINTERFACE"},
        {0x80004005u, "DSERR_GENERIC"},
        {0x80040110u, "DSERR_NOAGGREGATION"},
        {0x800401F0u, "DDERR_NOTINITIALIZED"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "DDERR_INVALIDPARAMS"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Vela::GetDirectXErrorString(static_cast<int32_t>(c.code)), c.name)
            << std::hex << c.code;
}

TEST(DirectXErrors, UnnamedCodesComeBackAsHex)
{
    // The digits are lower case, without prefix or leading zeros: 0x1234 gives "1234". A negative
    // code is printed by its bits, so -1 gives "ffffffff" and not a minus sign.
    const NameCase cases[] = {
        {0x88760242u, "88760242"}, // a display code the table leaves out
        {0x88760855u, "88760855"}, // likewise, among the 3D codes
        {0x88780001u, "88780001"}, {0u, "0"}, {0x1234u, "1234"}, {0xFFFFFFFFu, "ffffffff"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Vela::GetDirectXErrorString(static_cast<int32_t>(c.code)), c.name);
}

} // namespace
