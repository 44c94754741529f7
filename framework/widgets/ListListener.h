#pragma once

#include <cstdint>

namespace Vela
{

// Receives clicks on the lines of a list, its closing and hilite changes.
class ListListener
{
public:
    virtual ~ListListener() = default;

    virtual void ListClicked(int32_t /*id*/, int32_t /*lineIndex*/, int32_t /*clickCode*/) {}
    virtual void ListClosed(int32_t /*id*/) {}
    virtual void ListHiliteChanged(int32_t /*id*/, int32_t /*oldIndex*/, int32_t /*newIndex*/) {}
};

} // namespace Vela
