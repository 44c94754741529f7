#pragma once

#include <map>
#include <string>

namespace Vela
{

// One item read by XMLParser; the caller owns it and every read overwrites it.
class XMLElement
{
public:
    enum
    {
        TYPE_NONE = 0,
        TYPE_START = 1,
        TYPE_END = 2,
        TYPE_TEXT = 3,
        TYPE_INSTRUCTION = 4,
        TYPE_COMMENT = 5
    };

    int mType = TYPE_NONE;
    std::string mSection;
    std::string mValue;
    std::string mInstruction;
    std::map<std::string, std::string> mAttributes;
};

} // namespace Vela
