/*
 * A list element that keeps its children in order and owns them through unique pointers, so
 * clearing or destroying the list deletes them.
 */
#pragma once

#include "framework/fonts/DataElement.h"

#include <memory>
#include <vector>

namespace Vela
{

// A parenthesised list of the descriptor language; owns its elements.
class ListDataElement : public DataElement
{
public:
    std::vector<std::unique_ptr<DataElement>> mElementVector;

    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);

    DataElement* Duplicate() const override;

    size_t size() const { return mElementVector.size(); }
    // index must be below size(); the list keeps ownership of the element.
    DataElement* operator[](size_t index) const { return mElementVector[index].get(); }
    // Takes ownership: element must come from new and have no other owner.
    void Append(DataElement* element) { mElementVector.emplace_back(element); }
};

} // namespace Vela
