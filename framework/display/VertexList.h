#pragma once

#include "platform/d3d/Direct3DTypes.h"

#include <cstdint>

namespace Vela
{

// A growable list of screen vertices that keeps its first 100 inside itself.
class VertexList
{
public:
    static constexpr int32_t kInlineCount = 100;

    VertexList() = default;
    VertexList(const VertexList& other);
    VertexList& operator=(const VertexList& other);
    ~VertexList();

    int32_t size() const { return mCount; }
    D3DTLVERTEX* data() { return mVerts; }
    const D3DTLVERTEX* data() const { return mVerts; }
    D3DTLVERTEX& operator[](int32_t i) { return mVerts[i]; }
    const D3DTLVERTEX& operator[](int32_t i) const { return mVerts[i]; }

    void push_back(const D3DTLVERTEX& vertex);
    // Room for at least count vertices; the vertices held stay.
    void reserve(int32_t count);
    void clear() { mCount = 0; }

private:
    D3DTLVERTEX mInline[kInlineCount];
    D3DTLVERTEX* mVerts = mInline;
    int32_t mCount = 0;
    int32_t mCapacity = kInlineCount;
};

} // namespace Vela
