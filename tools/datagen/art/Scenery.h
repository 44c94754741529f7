#pragma once

#include "tools/datagen/art/Picture.h"

#include <cstdint>
#include <functional>

namespace DataGen
{

class Random;

// Landscape pieces the stage pictures are built from: skies, clouds,
// mountains, hills, trees, grass, flowers and stones. Pieces that tile take
// the period of the picture's width and draw across its edges.
class Scenery
{
public:
    // Top to bottom through the stops, with a little dither against banding.
    static void Sky(Picture& picture, const std::vector<Paint::Stop>& stops, double height,
                    uint32_t seed);
    // A glow of light about a point (sun or moon haze), added.
    static void Glow(Picture& picture, Vec2 centre, double radius, const Rgba& color);
    static void Cloud(Picture& picture, Vec2 centre, double width, double height, const Rgba& light,
                      const Rgba& shade, uint32_t seed);
    // A ridge between two heights, its outline from noise repeating every
    // `period` pixels across; everything below it is filled. Light from the left.
    static void Ridge(Picture& picture, double top, double bottom, double roughness, double period,
                      const Rgba& light, const Rgba& dark, uint32_t seed, double snowLine = -1);
    // Rolling hills: a smooth crest about `crest`, `waves` whole waves across
    // the period, filled to the bottom with a grassy texture.
    static std::function<double(double)> HillLine(double crest, double amplitude, double waves,
                                                  double period, uint32_t seed);
    static void Hill(Picture& picture, const std::function<double(double)>& line, const Rgba& top,
                     const Rgba& bottom, double texture, uint32_t seed);

    enum class TreeKind
    {
        kRound,
        kPine,
        kPalm,
        kBirch,
    };
    // A tree standing at base, `height` tall.
    static void Tree(Picture& picture, TreeKind kind, Vec2 base, double height, const Rgba& leaves,
                     const Rgba& trunk, uint32_t seed);
    static void Bush(Picture& picture, Vec2 base, double width, const Rgba& color, uint32_t seed);
    static void Rock(Picture& picture, Vec2 base, double width, double height, const Rgba& color,
                     uint32_t seed);
    static void Flower(Picture& picture, Vec2 centre, double size, const Rgba& petals,
                       const Rgba& heart);
    // Blades of grass along a line, leaning a little, from base up.
    // With a period, blades that cross an edge are drawn on the other side too.
    static void Grass(Picture& picture, const std::function<double(double)>& line, double x0,
                      double x1, double density, double height, const Rgba& dark, const Rgba& light,
                      uint32_t seed, double period = 0);

    // Calls draw at x, and at x moved by the period either way when the piece
    // of the given half-width crosses an edge, so that tiles join.
    static void Wrapped(double x, double halfWidth, double period,
                        const std::function<void(double)>& draw);
};

} // namespace DataGen
