#pragma once

#include "game/play/CBird.h"

#include <cstdint>
#include <list>
#include <string>

namespace Vela
{

class Graphics;

// The points of a hit, rising and fading where it happened in the bird's colour, with an
// optional second line naming a combo, a chain reaction or a bonus. Up to 30 at once; a
// popup beyond them is dropped.
class CScorePopupList
{
public:
    static constexpr int32_t kEntries = 30;

    // Kinds of the second line.
    static constexpr int8_t kPlainPoints = 0;
    static constexpr int8_t kChainReaction = 2;
    static constexpr int8_t kBonus = 3;

    struct Request
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t colour = 0;
        int8_t kind = 0;
        int32_t points = 0;
        int32_t count = 0;
    };
    struct Entry
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t colour = 0;
        int32_t alpha = 0;
        bool active = false;
        std::string first;
        std::string second;
    };

    Request mRequest;
    Entry mEntries[kEntries];

    void SpawnAtBird(int32_t points, int32_t count, int8_t kind, const CBird* bird);
    void SpawnAtNode(int32_t points, int32_t count, int8_t kind,
                     std::list<CBird>::const_iterator node);
    void SpawnAt(int32_t points, int32_t count, int8_t kind, int32_t x, int32_t y, int32_t colour);
    // Starts a popup from the request.
    void Spawn();
    void Update(int32_t updateCount);
    void Draw(Graphics* g);
    int32_t CountActive() const;
};

} // namespace Vela
