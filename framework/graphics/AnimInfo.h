#pragma once

#include <cstdint>
#include <vector>

namespace Vela
{

enum AnimType
{
    AnimType_None = 0,
    AnimType_Once = 1,
    AnimType_PingPong = 2,
    AnimType_Loop = 3
};

// Animation of an image's cels, as the resource manifest describes it.
class AnimInfo
{
public:
    int32_t mAnimType = AnimType_None;
    int32_t mFrameDelay = 1;
    int32_t mFrameCount = 1;
    std::vector<int32_t> mPerFrameDelay;
    std::vector<int32_t> mFrameMap;
    int32_t mTotalAnimTime = 0;

    void SetPerFrameDelay(int32_t frame, int32_t delay);
    // Called once the manifest's attributes are stored.
    void Compute(int32_t numCels, int32_t beginFrameTime = 0, int32_t endFrameTime = 0);
};

} // namespace Vela
