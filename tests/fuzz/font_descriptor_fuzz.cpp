// A font descriptor loaded, its layers chosen and scaled, and text measured
// and drawn with it; its layers may use the atlas written beside it.

#include "tests/fuzz/FontCheck.h"
#include "tests/fuzz/FuzzFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vela::Fuzz::WriteFixtures();
    std::string path = Vela::Fuzz::WriteFile("input.txt", data, size);
    Vela::ImageFont font(&Vela::Fuzz::App(), path);
    Vela::Fuzz::UseFont(font);
    if (font.AddTag("bold"))
        Vela::Fuzz::UseFont(font);
    return 0;
}
