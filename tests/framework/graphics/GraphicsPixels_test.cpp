/*
 * Draws fills, outlines, lines and images through a Graphics into a small MemoryImage and checks
 * the finished pixels as rows of letters. Paint turns letters into ARGB values through PixelOf and
 * loads them into an image, and Picture reads an image back by searching for the letter with the
 * same value. The two directions agree because both rest on PixelOf. For each case the test paints
 * a black target and a lettered source, sets translation, clip and colour, runs the draw function
 * and compares the pictures.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

// Opaque pixels named by letters, so that pictures read as text.
const std::string kNames = ".RGBabcdefghi";
// The position of the letter in kNames is the index into kColors, so the two must keep the same
// length and order, and callers must pass only letters that kNames holds.
uint32_t PixelOf(char name)
{
    static const uint32_t kColors[] = {
        0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF101010u, 0xFF202020u, 0xFF303030u,
        0xFF404040u, 0xFF505050u, 0xFF606060u, 0xFF707070u, 0xFF808080u, 0xFF909090u};
    return kColors[kNames.find(name)];
}

// The first row sets the width, so rows must not be empty and all rows need the same length. A
// failed assertion here returns from Paint only, and the calling test runs on.
void Paint(MemoryImage& image, const std::vector<std::string>& rows)
{
    std::vector<uint32_t> bits;
    for (const std::string& row : rows)
        for (char name : row)
            bits.push_back(PixelOf(name));
    ASSERT_TRUE(image.SetBits(bits.data(), static_cast<int32_t>(rows[0].size()),
                              static_cast<int32_t>(rows.size())));
}

std::vector<std::string> Picture(MemoryImage& image)
{
    std::vector<std::string> rows;
    const uint32_t* bits = image.GetBits();
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // Stays '?' when the pixel matches none of the named colours, so an unexpected colour
            // shows in the failure output.
            char name = '?';
            for (char candidate : kNames)
                if (PixelOf(candidate) == bits[y * image.GetWidth() + x])
                    name = candidate;
            row += name;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(GraphicsPixels, DrawingIntoAMemoryImageStaysInsideTheClip)
{
    struct Case
    {
        const char* name;
        std::function<void(Graphics&, Image*)> draw;
        // For the outline, DrawRect(1, 0, 5, 2) moves to (2, 1) and covers columns 2 to 7; the
        // clip ends at column 5, so the right edge at column 7 is lost.
        std::vector<std::string> expected;
    };
    // Translated by (1, 1) and clipped to (1, 1, 5, 3).
    const Case cases[] = {
        {"fill",
         [](Graphics& g, Image*) { g.FillRect(-5, -5, 20, 20); },
         {"........", ".RRRRR..", ".RRRRR..", ".RRRRR..", "........"}},
        {"outline cut on the right",
         [](Graphics& g, Image*) { g.DrawRect(1, 0, 5, 2); },
         {"........", "..RRRR..", "..R.....", "..RRRR..", "........"}},
        {"line",
         [](Graphics& g, Image*) { g.DrawLine(-3, 1, 20, 1); },
         {"........", "........", ".RRRRR..", "........", "........"}},
        {"image cut on two sides",
         [](Graphics& g, Image* s) { g.DrawImage(s, -1, 1); },
         {"........", "........", ".bc.....", ".ef.....", "........"}},
        {"cel window",
         [](Graphics& g, Image* s) { g.DrawImage(s, 3, 0, Rect(1, 1, 2, 2)); },
         {"........", "....ef..", "....hi..", "........", "........"}},
    };
    for (const Case& c : cases)
    {
        MemoryImage dest;
        Paint(dest, {"........", "........", "........", "........", "........"});
        MemoryImage source;
        Paint(source, {"abc", "def", "ghi"});
        Graphics g(&dest);
        // The translation has to come first, because ClipRect takes translated coordinates: (0, 0)
        // becomes (1, 1) here.
        g.Translate(1, 1);
        g.ClipRect(0, 0, 5, 3);
        g.SetColor(Color(255, 0, 0));
        c.draw(g, &source);
        EXPECT_EQ(Picture(dest), c.expected) << c.name;
    }
}
