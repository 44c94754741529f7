#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace Platform
{

// What changed on the screen, row by row: one span of columns a row, [left, right), which
// holds every changed pixel of the row. Rows above the top of the screen and columns left of
// it never change. Finer than one rectangle: a frame whose top and bottom changed leaves the
// rows between alone.
class ChangedRows
{
public:
    void Clear();
    // Every pixel of every row, whatever the screen's size.
    void MarkAll();
    bool All() const { return mAll; }
    bool Empty() const { return !mAll && mBounds.right <= mBounds.left; }

    void Add(int32_t y, int32_t left, int32_t right);
    void Add(const RECT& area);
    void Add(const ChangedRows& other);
    // Row y was written again between columns coveredLeft and coveredRight, and now differs
    // from left to right there: the span shrinks to that when it lay inside the written part.
    void Renew(int32_t y, int32_t coveredLeft, int32_t coveredRight, int32_t left, int32_t right);

    // The span of row y; left >= right where nothing changed.
    void Span(int32_t y, int32_t* left, int32_t* right) const;
    // The rectangle that holds every span; huge for All.
    RECT Bounds() const;

private:
    std::vector<int32_t> mLeft;
    std::vector<int32_t> mRight;
    RECT mBounds = {0, 0, 0, 0};
    bool mAll = false;
};

} // namespace Platform
