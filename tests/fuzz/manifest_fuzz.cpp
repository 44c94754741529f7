// The resource manifest read into records, without loading anything.

#include "framework/resources/ResourceManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Vela::Fuzz::WriteFile("input.xml", data, size);
    Vela::ResourceManager manager(&Vela::Fuzz::App());
    manager.ReadManifestFile(path);
    (void)manager.GetErrorText();
    return 0;
}
