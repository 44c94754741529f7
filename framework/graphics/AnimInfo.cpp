/*
 * Turns the animation attributes of an image into a schedule: the number of frames, the cel each
 * one shows, the delays and the total time. Attributes and single delays must be set before
 * Compute, which settles the frame count first because the later steps are sized by it.
 */
#include "framework/graphics/AnimInfo.h"

#include <algorithm>
#include <cstdint>

namespace Vela
{

void AnimInfo::SetPerFrameDelay(int32_t frame, int32_t delay)
{
    if (frame < 0)
        return;
    // Frames may be set in any order: setting frame 3 first makes four entries, the other three 0.
    if (static_cast<size_t>(frame) >= mPerFrameDelay.size())
        mPerFrameDelay.resize(static_cast<size_t>(frame) + 1, 0);
    mPerFrameDelay[static_cast<size_t>(frame)] = delay;
}

void AnimInfo::Compute(int32_t numCels, int32_t beginFrameTime, int32_t endFrameTime)
{
    mFrameCount = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);

    if (mAnimType == AnimType_PingPong && mFrameCount > 1)
    {
        mFrameMap.clear();
        for (int32_t cel = 0; cel < numCels; ++cel)
            mFrameMap.push_back(cel);
        // The way back leaves out both ends, so they are not shown twice in a row: 4 cels give 0,
        // 1, 2, 3, 2, 1, which is six frames.
        for (int32_t cel = numCels - 2; cel >= 1; --cel)
            mFrameMap.push_back(cel);
    }
    if (!mFrameMap.empty())
        mFrameCount = static_cast<int32_t>(mFrameMap.size());

    if (beginFrameTime > 0)
        SetPerFrameDelay(0, beginFrameTime);
    if (endFrameTime > 0)
        SetPerFrameDelay(mFrameCount - 1, endFrameTime);

    // Delays come from the manifest: the sum is taken in 64 bits and held at
    // the largest 32-bit time.
    int64_t total = 0;
    if (!mPerFrameDelay.empty())
    {
        mPerFrameDelay.resize(static_cast<size_t>(mFrameCount), 0);
        for (int32_t& delay : mPerFrameDelay)
        {
            // Entries not set, such as the gaps left by SetPerFrameDelay, take the common delay.
            if (delay < 1)
                delay = mFrameDelay;
            total += delay;
        }
    }
    else
    {
        total = int64_t{mFrameDelay} * mFrameCount;
    }
    mTotalAnimTime = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));

    if (!mFrameMap.empty())
        mFrameMap.resize(static_cast<size_t>(mFrameCount), 0);
}

} // namespace Vela
