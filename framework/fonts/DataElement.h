#pragma once

namespace Vela
{

// One value of the font descriptor language: a single token or a list.
class DataElement
{
public:
    bool mIsList;

    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;

    virtual DataElement* Duplicate() const = 0;

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

} // namespace Vela
