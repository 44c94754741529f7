// The JPEG reader over any bytes.

#include "framework/graphics/ImageLibJPEGReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Vela::Fuzz::WriteFile("input.jpg", data, size);
    // The result goes to CheckImage unconditionally; no outcome of the read is filtered out here.
    Vela::Fuzz::CheckImage(Vela::ImageLib::ReadJPEGImage(path));
    return 0;
}
