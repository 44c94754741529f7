/*
 * Paints a mouse cursor with a badge and an arrow, and packs it as a cursor file. Draw paints the
 * badge first, a coloured disc with its mark or a special bird's symbol, and then the arrow over
 * it. File calls Draw, copies the pixels row by row and adds the hot spot. The arrow's tip is
 * built from the same hot spot constants, so the visible point and the clicking point move
 * together.
 */
#include "tools/datagen/art/CursorArt.h"

#include "platform/cursor/CursorFileWriter.h"
#include "tools/datagen/art/BirdColors.h"
#include "tools/datagen/art/IconArt.h"
#include "tools/datagen/art/Path.h"

namespace DataGen
{

Picture CursorArt::Draw(int32_t index)
{
    Picture p(kSize, kSize);
    // The badge first, the arrow over it.
    const Vec2 badge = kBadge;
    if (index < BirdColors::kCount)
    {
        const Mask disc = Mask::Fill(Path().AddCircle(badge, 6.6), {}, kSize, kSize);
        p.Paint(disc.Grown(1.1), Rgba::Hex(0x1A1410));
        p.Paint(disc,
                Paint::Radial(badge + Vec2{-2, -2.4}, 9, BirdColors::Body(index).Lighter(0.35f),
                              BirdColors::Body(index).Darker(0.15f)));
        p.Fill(BirdColors::Mark(index, badge, 6.8), BirdColors::MarkInk(index));
    }
    else
    {
        static const IconArt::Symbol kSpecials[6] = {
            IconArt::Symbol::kBomb,   IconArt::Symbol::kShuriken,   IconArt::Symbol::kRainbow,
            IconArt::Symbol::kRocket, IconArt::Symbol::kRocketBomb, IconArt::Symbol::kTripleRocket};
        // Index 8 gives the first symbol and 13 the last; the remainder brings 14 back to the
        // first.
        IconArt::Draw(p, kSpecials[(index - BirdColors::kCount) % 6], badge, 15);
    }
    // The arrow from its tip down: the left edge, the notch, the tail, the
    // right edge back to the tip.
    static constexpr Vec2 kOutline[] = {{0, 0},       {0, 18.5},   {4.5, 14.3}, {8.1, 22.1},
                                        {11.1, 20.8}, {7.6, 13.2}, {13.5, 13.2}};
    std::vector<Vec2> corners;
    // The outline is measured from the tip at 0, 0, so moving the tip carries the whole arrow with
    // it.
    for (const Vec2& corner : kOutline)
        corners.push_back(kTip + corner);
    Path arrow;
    arrow.AddPolygon(corners);
    const Mask shape = Mask::Fill(arrow, {}, kSize, kSize);
    // The dark grown shape comes first and remains visible as an outline, which keeps the pale
    // arrow readable on light backgrounds.
    p.Paint(shape.Grown(1.2), Rgba::Hex(0x101010));
    p.Paint(shape, Paint::Linear(kTip - Vec2{0.5, 0.5}, kTip + Vec2{8.5, 20.5}, Rgba::Hex(0xFFFFFF),
                                 Rgba::Hex(0xD8DCE4)));
    return p;
}

std::vector<uint8_t> CursorArt::File(int32_t index)
{
    const Picture picture = Draw(index);
    Platform::CursorImage image;
    image.width = image.height = kSize;
    image.hotX = Vela::kGameCursorHotX;
    image.hotY = Vela::kGameCursorHotY;
    // Room for all the pixels must exist before the loop, which writes by index. Pixel 3 of row 2
    // goes to 2 * 32 + 3, which is 67.
    image.pixels.resize(kSize * kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            image.pixels[y * kSize + x] = picture.Get(x, y).ToArgb();
    return Platform::CursorFileWriter::Write(image, 32);
}

} // namespace DataGen
