#pragma once

#include "game/screens/CWireBird.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

class Graphics;

// The birds perched on a screen's wires, each wire a row of birds from left to right. They
// shy away from the mouse, burst into feathers when clicked, and hand the birds that leave
// a wire to the fly-off list.
class CBirdWires
{
public:
    using Wire = std::vector<CWireBird>;

    std::vector<Wire> mWires;

    // Seats birds along a wire given as (left x, length, y, extra).
    void Layout(const int32_t rect[4], int32_t wire);
    // The main menu's six wires.
    void LayoutMainMenu();
    // One wire of celebrating birds.
    void LayoutNextLevel(const int32_t rect[4]);

    void Update(int32_t tick);
    void Draw(Graphics* g, int32_t offsetX) const;
    // Strikes the first bird under the point; true when one was struck.
    bool Click(int32_t x, int32_t y);

    void AvoidCursor(int32_t mouseX, int32_t mouseY);
    void PushLeft(size_t bird, size_t wire);
    void PushRight(size_t bird, size_t wire);

private:
    void Seat(const int32_t rect[4], size_t wire, const CWireBird& model, bool celebrating);
};

} // namespace Vela
