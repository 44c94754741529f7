#pragma once

#include <cstdint>
#include <string>

namespace Vela
{

class Graphics;

// The play screen's centred two-line message (the level's title and name, the win and
// loss texts), fading in and out over its duration.
class CFadingText
{
public:
    // x, width, y, height of the rectangle it is centred in; not owned.
    const int32_t* mArea = nullptr;
    // 0..256; the fonts draw 256 as 255.
    int32_t mAlpha = 0;
    std::string mFirst;
    std::string mSecond;
    int32_t mDuration = 0;
    int32_t mRemaining = 0;
    // Updates of the fade-in; 0 does not fade.
    int32_t mFadeSpan = 0;

    // Replaces the message; halve fades in over half the duration.
    void Set(const int32_t* area, const char* first, const char* second, bool halve,
             int32_t duration);
    void Update();
    void Draw(Graphics* g);
    bool IsShowing() const { return mRemaining != 0 && mDuration != 0; }
};

} // namespace Vela
