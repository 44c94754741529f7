#pragma once

#include "platform/cursor/CursorImage.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// The stand-in art of the data set: each kind of asset comes from one
// function here, so real art can replace the kinds one at a time under the
// same names and sizes.
class PlaceholderArt
{
public:
    struct FontStyle
    {
        const char* id;   // resource id
        const char* file; // base name of the descriptor and its atlas
        int32_t points;
        bool bold;
        float color[4]; // layer colour multiply, 0 to 1
    };
    static const std::vector<FontStyle>& FontStyles();
    static const FontStyle* FindFontStyle(const std::string& id);

    // A picture of a stage folder, by its path inside the folder.
    static bool WriteStagePicture(const std::string& file, const std::string& name, Size size,
                                  int32_t stage);
    // A font descriptor "<file>.txt" and its atlas "<file>.png" in folder:
    // printable ASCII drawn from the system font.
    static bool WriteFont(const std::string& folder, const FontStyle& style);
    // A short silent 16-bit mono sound.
    static std::vector<uint8_t> SilentWav(int32_t milliseconds);
    // Cursor file 0 to 13: the eight bird colours, then the special birds.
    static std::vector<uint8_t> Cursor(int32_t index);
    // The picture of a cursor, 32 x 32.
    static Platform::CursorImage CursorPicture(int32_t index);

    // The picture of an image-list entry: width x (height x frames) pixels,
    // drawn by the function of the entry's kind.
    static bool WriteListPicture(const std::string& file, const ListEntry& entry);
};

} // namespace DataGen
