#pragma once

#include "tools/datagen/art/Picture.h"

#include <cstdint>
#include <functional>

namespace DataGen
{

// One bird, drawn from its pose: a round body in its colour with a lighter
// belly carrying the colour's mark, a crest, a tail, wings, feet, eyes and a
// beak, all outlined so that it reads on any background. The bird faces
// right, three quarters toward the viewer.
class BirdArt
{
public:
    enum class Eyes
    {
        kOpen,
        kClosed, // shut, curved down: asleep, content
        kHappy,  // curved up
        kSad,    // open, brows raised in the middle, lids drooping
        kWide,   // startled: small pupils
        kSquint, // screwed shut: hit
        kCrazy,  // wide and staring in two directions
    };

    struct Pose
    {
        double x = 0, y = 0;             // body offset, pixels at scale 1
        double squashX = 1, squashY = 1; // body stretch
        double tilt = 0;                 // body turn, radians (positive: nose down)
        double wing = 0;                 // the folded wing's lift, radians
        double flap = -1;                // below 0: wings folded; else spread, radians above level
        double legs = 1;                 // 0 tucked under (sitting) to 1 standing
        double stride = -1;              // below 0: feet together; else the walk's phase, 0 to 1
        Eyes eyes = Eyes::kOpen;
        double lookX = 0.35, lookY = 0; // where the pupils look, -1 to 1
        double lids = 0;                // 0 open to 1 shut
        double beak = 0;                // 0 closed to 1 wide open
        double crest = 0;               // the crest raised
        bool blush = false;
        bool tear = false;
    };

    // The colours of a bird; the body may be painted by a function of the
    // position (for the rainbow and fire birds), the mark left out.
    struct Style
    {
        Rgba body, belly, shade, outline, mark;
        Rgba beak = Rgba::Hex(0xFFA62A);
        Rgba pupil = Rgba::Hex(0x1A1410);
        int32_t markColor = -1; // -1: no mark
        bool spikyCrest = false;
        std::function<Rgba(double x, double y)> bodyPaint;
    };
    static Style StyleOf(int32_t color);

    // The bird of a colour (0 to 7, 8 the chain's black last bird) with its
    // body centred on a point, at a scale (1: a 30-pixel body, for 46-pixel cells).
    static void Draw(Picture& picture, int32_t color, Vec2 centre, double scale, const Pose& pose);
    static void Draw(Picture& picture, const Style& style, Vec2 centre, double scale,
                     const Pose& pose);
};

} // namespace DataGen
