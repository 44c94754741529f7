#pragma once

#include "framework/fonts/DataElement.h"

#include <string>

namespace Vela
{

// A token of the descriptor language, kept as written (quotes included).
class SingleDataElement : public DataElement
{
public:
    std::string mString;

    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(const std::string& text) : DataElement(false), mString(text) {}
    SingleDataElement(const SingleDataElement& other) = default;
    SingleDataElement& operator=(const SingleDataElement& other) = default;

    DataElement* Duplicate() const override;
};

} // namespace Vela
