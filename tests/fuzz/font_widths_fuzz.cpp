// A widths file over a strip of glyphs, and text measured and drawn with it.

#include "framework/graphics/MemoryImage.h"
#include "tests/fuzz/FontCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Vela::MemoryImage* strip = []
    {
        auto* image = new Vela::MemoryImage(&Vela::Fuzz::App());
        std::vector<uint32_t> pixels(40 * 10, 0xFFFFFFFFu);
        image->SetBits(pixels.data(), 40, 10);
        return image;
    }();
    std::string path = Vela::Fuzz::WriteFile("input.txt", data, size);
    Vela::ImageFont font(strip, path);
    Vela::Fuzz::UseFont(font);
    return 0;
}
