// The manifest's XML reader, element by element to the end or the first error.

#include "framework/resources/XMLParser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Vela::Fuzz::WriteFile("input.xml", data, size);
    Vela::XMLParser parser;
    if (!parser.OpenFile(path))
        return 0;
    Vela::XMLElement element;
    // Every call consumes input, so the file's length bounds the loop.
    while (parser.NextElement(&element))
    {
    }
    (void)parser.GetErrorText();
    return 0;
}
