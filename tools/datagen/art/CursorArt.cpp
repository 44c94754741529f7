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
    const Vec2 badge{22.5, 22.5};
    if (index < BirdColors::kCount)
    {
        const Mask disc = Mask::Fill(Path().AddCircle(badge, 8.2), {}, kSize, kSize);
        p.Paint(disc.Grown(1.1), Rgba::Hex(0x1A1410));
        p.Paint(disc,
                Paint::Radial(badge + Vec2{-2.5, -3}, 11, BirdColors::Body(index).Lighter(0.35f),
                              BirdColors::Body(index).Darker(0.15f)));
        p.Fill(BirdColors::Mark(index, badge, 8.5), BirdColors::MarkInk(index));
    }
    else
    {
        static const IconArt::Symbol kSpecials[6] = {
            IconArt::Symbol::kBomb,   IconArt::Symbol::kShuriken,   IconArt::Symbol::kRainbow,
            IconArt::Symbol::kRocket, IconArt::Symbol::kRocketBomb, IconArt::Symbol::kTripleRocket};
        IconArt::Draw(p, kSpecials[(index - BirdColors::kCount) % 6], badge + Vec2{-0.5, -0.5}, 19);
    }
    Path arrow;
    arrow.AddPolygon(
        {{1.5, 1.5}, {1.5, 20}, {6, 15.8}, {9.6, 23.6}, {12.6, 22.3}, {9.1, 14.7}, {15, 14.7}});
    const Mask shape = Mask::Fill(arrow, {}, kSize, kSize);
    p.Paint(shape.Grown(1.2), Rgba::Hex(0x101010));
    p.Paint(shape, Paint::Linear({1, 1}, {10, 22}, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xD8DCE4)));
    return p;
}

std::vector<uint8_t> CursorArt::File(int32_t index)
{
    const Picture picture = Draw(index);
    Platform::CursorImage image;
    image.width = image.height = kSize;
    image.hotX = image.hotY = 1;
    image.pixels.resize(kSize * kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            image.pixels[y * kSize + x] = picture.Get(x, y).ToArgb();
    return Platform::CursorFileWriter::Write(image, 32);
}

} // namespace DataGen
