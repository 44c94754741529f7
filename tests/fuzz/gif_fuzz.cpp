// The GIF reader over any bytes.

#include "framework/graphics/ImageLibGIFReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path, not memory, so each input is first written out as a file.
    std::string path = Vela::Fuzz::WriteFile("input.gif", data, size);
    Vela::Fuzz::CheckImage(Vela::ImageLib::ReadGIFImage(path));
    return 0;
}
