// The TGA reader over any bytes.

#include "framework/graphics/ImageLibTGAReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Vela::Fuzz::WriteFile("input.tga", data, size);
    // The picture is checked straight from the reader, with no test here for a failed read.
    Vela::Fuzz::CheckImage(Vela::ImageLib::ReadTGAImage(path));
    return 0;
}
