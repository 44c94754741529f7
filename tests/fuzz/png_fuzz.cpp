// The PNG reader over any bytes.

#include "framework/graphics/ImageLibPNGReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Vela::Fuzz::WriteFile("input.png", data, size);
    // Whatever the reader returns is passed on, so CheckImage also judges the result for malformed
    // bytes.
    Vela::Fuzz::CheckImage(Vela::ImageLib::ReadPNGImage(path));
    return 0;
}
