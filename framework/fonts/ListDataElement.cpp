/*
 * Deep copying of lists: the copy constructor and Duplicate both go through the assignment, which
 * duplicates each element in order, so nested lists are copied as well and share nothing.
 */
#include "framework/fonts/ListDataElement.h"

namespace Vela
{

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    *this = other;
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Without this check, clear() would destroy the very elements to be copied.
    if (this == &other)
        return *this;
    mElementVector.clear();
    mElementVector.reserve(other.mElementVector.size());
    for (const auto& element : other.mElementVector)
        Append(element->Duplicate());
    return *this;
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

} // namespace Vela
