/*
 * Stores vertices in an inline array and moves them to the heap once they outgrow it; mVerts
 * points to whichever is in use.
 */
#include "framework/display/VertexList.h"

#include <algorithm>

namespace Vela
{

VertexList::VertexList(const VertexList& other)
{
    *this = other;
}

VertexList& VertexList::operator=(const VertexList& other)
{
    if (this == &other)
        return *this;
    // Emptied first, so reserve does not copy vertices about to be replaced.
    mCount = 0;
    reserve(other.mCount);
    std::copy(other.mVerts, other.mVerts + other.mCount, mVerts);
    mCount = other.mCount;
    return *this;
}

VertexList::~VertexList()
{
    if (mVerts != mInline)
        delete[] mVerts;
}

void VertexList::reserve(int32_t count)
{
    if (count <= mCapacity)
        return;
    D3DTLVERTEX* grown = new D3DTLVERTEX[count];
    std::copy(mVerts, mVerts + mCount, grown);
    if (mVerts != mInline)
        delete[] mVerts;
    mVerts = grown;
    mCapacity = count;
}

void VertexList::push_back(const D3DTLVERTEX& vertex)
{
    // Doubling keeps the number of copies low: 100, 200, 400.
    if (mCount == mCapacity)
        reserve(mCapacity * 2);
    mVerts[mCount++] = vertex;
}

} // namespace Vela
