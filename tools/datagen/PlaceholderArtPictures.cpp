/*
 * Draws every picture of the image lists and writes it as PNG. WriteListPicture makes a canvas one
 * cell wide and as many cells tall as there are frames, finds the drawer for the entry's kind in a
 * table and calls it. Drawers read the entry's a as the variant, and a few read b as a pose or
 * colour. Animated strips run downward through EachFrame, while buttons, toggles and map spots
 * split the canvas width into state cells. Later shapes cover earlier ones, so the order of calls
 * within a drawer matters; nothing is kept between pictures.
 */
#include "tools/datagen/PlaceholderArt.h"

#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tools/datagen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

// The stand-in pictures of the image lists: plain shapes of the right size
// and cell layout, one function per kind of picture.

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The bird colours 0 to 7 as the game tints with them, and the black of a
// chain's last bird.
constexpr uint32_t kBirdColors[9] = {0xFFFFFFFF, 0xFFFF2020, 0xFFFFE718, 0xFF3CC22A, 0xFF39ADFF,
                                     0xFF2948CB, 0xFFFF25B0, 0xFF141414, 0xFF000000};
constexpr uint32_t kInk = 0xFF2A1E14;
constexpr uint32_t kWood = 0xFFB07840;
constexpr uint32_t kParchment = 0xFFF4E6C4;

// Mixes toward black by amount, 0 to 1, and then puts the original alpha back, so a translucent
// colour stays just as translucent.
uint32_t Darker(uint32_t color, double amount)
{
    return (Canvas::Mix(color, 0xFF000000, amount) & 0x00FFFFFF) | (color & 0xFF000000);
}

// The counterpart of Darker, toward white, with the same care for the alpha.
uint32_t Lighter(uint32_t color, double amount)
{
    return (Canvas::Mix(color, 0xFFFFFFFF, amount) & 0x00FFFFFF) | (color & 0xFF000000);
}

// A colour of its own for each number, for telling pictures apart.
uint32_t Hue(int32_t n)
{
    static const uint32_t kHues[] = {0xFFE04848, 0xFF48A0E0, 0xFF58C048, 0xFFE8C040,
                                     0xFFA060E0, 0xFFE88838, 0xFFE070B0, 0xFF40C8C0};
    // The cast to unsigned keeps the index in the table for negative numbers as well: -1 gives 7.
    // Numbers repeat after eight, so 8 has the colour of 0.
    return kHues[static_cast<uint32_t>(n) % std::size(kHues)];
}

// Fills a box with three rectangles and four corner pieces that don't overlap, so a translucent
// colour is not laid twice on the same pixel.
void RoundBox(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, uint32_t color)
{
    // Callers may pass a radius that is too large or below zero; Plaque does so when it takes 2
    // and 4 off a small one. The result lies between 0 and half the shorter side.
    r = std::max(0, std::min({r, w / 2, h / 2}));
    c.FillRect(x + r, y, w - 2 * r, h, color);
    c.FillRect(x, y + r, r, h - 2 * r, color);
    c.FillRect(x + w - r, y + r, r, h - 2 * r, color);
    for (int32_t j = 0; j < r; ++j)
    {
        for (int32_t i = 0; i < r; ++i)
        {
            // Distance from the pixel's centre to the centre of the corner circle. With r = 4 the
            // outermost pixel has dx = dy = 3.5, and 24.5 is more than 16, so it stays empty; the
            // pixel at (1, 1) gives 12.5 and is drawn.
            const double dx = r - i - 0.5;
            const double dy = r - j - 0.5;
            if (dx * dx + dy * dy > r * r)
                continue;
            // One quarter is computed and mirrored into all four corners.
            c.Blend(x + i, y + j, color);
            c.Blend(x + w - 1 - i, y + j, color);
            c.Blend(x + i, y + h - 1 - j, color);
            c.Blend(x + w - 1 - i, y + h - 1 - j, color);
        }
    }
}

// A rounded box with a darker rim.
void Plaque(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, uint32_t color)
{
    // The full box in the dark colour comes first; the next one, 2 pixels smaller on each side,
    // leaves it visible as the rim.
    RoundBox(c, x, y, w, h, r, Darker(color, 0.45));
    RoundBox(c, x + 2, y + 2, w - 4, h - 4, r - 2, color);
    // A lighter sheen over the upper half: in a plaque 40 pixels high it covers rows 4 to 19.
    RoundBox(c, x + 4, y + 4, w - 8, (h - 8) / 2, r - 4, Lighter(color, 0.18));
}

// Stamps discs of the line's width every half pixel, which also gives the line round ends.
void Line(Canvas& c, double x0, double y0, double x1, double y1, double width, uint32_t color)
{
    // At least 1, so a line whose ends coincide divides by 1 and becomes a single dot.
    const double length = std::max(std::hypot(x1 - x0, y1 - y0), 1.0);
    for (double t = 0; t <= length; t += 0.5)
        c.FillEllipse(x0 + (x1 - x0) * t / length, y0 + (y1 - y0) * t / length, width / 2,
                      width / 2, color);
}

// Text drawn with the system font, centred on (cx, cy), as large as fits
// the width, at most the given size.
void Label(Canvas& c, const std::string& text, double cx, double cy, int32_t maxWidth,
           int32_t points, uint32_t color, bool bold = true)
{
    // This also ends the shrinking below: a text too wide even at 4 points is left out.
    if (text.empty() || points < 4)
        return;
    Vela::SysFont font(nullptr, "Sans", points, 0, bold);
    const int32_t width = font.StringWidth(text);
    if (width > maxWidth)
    {
        // Tries again one point smaller, with a new font each time, until the text fits.
        Label(c, text, cx, cy, maxWidth, points - 1, color, bold);
        return;
    }
    const int32_t height = font.GetHeight();
    Vela::MemoryImage ink;
    // Two spare columns on each side hold glyph parts that reach past the measured width.
    ink.Create(width + 4, height);
    uint32_t* bits = ink.GetBits();
    // White on opaque black, so that each pixel's brightness is the ink's coverage.
    std::fill(bits, bits + (width + 4) * height, 0xFF000000u);
    {
        Vela::Graphics g(&ink);
        g.SetFont(&font);
        g.SetColor(Vela::Color(255, 255, 255));
        g.DrawString(text, 2, font.GetAscent());
    }
    bits = ink.GetBits();
    // The margin is part of the centring: a text 40 pixels wide around cx = 50 puts the image at
    // 28 and the text itself at 30.
    const int32_t left = static_cast<int32_t>(cx) - (width + 4) / 2;
    const int32_t top = static_cast<int32_t>(cy) - height / 2;
    for (int32_t j = 0; j < height; ++j)
    {
        for (int32_t i = 0; i < width + 4; ++i)
        {
            // Any channel would do for white on black; this takes the green one.
            const uint32_t coverage = (bits[j * (width + 4) + i] >> 8) & 0xFF;
            // The coverage is scaled by the colour's own alpha: coverage 128 with alpha 208 blends
            // at 104. Untouched pixels are skipped.
            if (coverage != 0)
                c.Blend(left + i, top + j,
                        (coverage * (color >> 24) / 255) << 24 | (color & 0x00FFFFFF));
        }
    }
}

// The frames of a strip, each drawn by fn(top of the cell, frame).
void EachFrame(const ListEntry& e, const std::function<void(int32_t, int32_t)>& fn)
{
    // Frames are stacked downward, so frame 2 of a strip of 64-pixel cells starts at row 128.
    // Drawers must add this top to each y.
    for (int32_t f = 0; f < e.frames; ++f)
        fn(f * e.height, f);
}

// The variant a picks the title and must be 0 to 5.
void DrawSign(Canvas& c, const ListEntry& e)
{
    static const char* kTitles[] = {"Plumeline",        "Plumeline Studio", "made with Vela",
                                    "Plumeline Studio", "Vela framework",   "Plumeline 1.0"};
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // The version line has no plaque, only thin translucent text over whatever lies behind it.
    if (e.a == 5)
    {
        Label(c, kTitles[5], w / 2.0, h / 2.0, w, h, 0xD0FFFFFF, false);
        return;
    }
    Plaque(c, 0, 0, w, h, std::min(w, h) / 5, e.a == 0 ? 0xFF4A9AD8 : Hue(e.a + 3));
    // The birds take colours 1, 3 and 5, leaving out the white at 0. Their centres are 0.28 of the
    // height apart with a radius of 0.1, so they don't touch.
    if (e.a == 0)
    {
        // Three birds above the title.
        for (int32_t i = 0; i < 3; ++i)
            c.FillEllipse(w / 2.0 + (i - 1) * h * 0.28, h * 0.24, h * 0.1, h * 0.1,
                          kBirdColors[1 + i * 2]);
    }
    // The main title sits lower, at 0.6 of the height, to leave room for the birds.
    Label(c, kTitles[e.a], w / 2.0, h * (e.a == 0 ? 0.6 : 0.5), w - 24, h / 3, 0xFFFFFFFF);
}

void DrawBoard(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    switch (e.a)
    {
        case 0: // the menu board: planks with a beam along the top
            // The planks start 8 pixels down so that the beam, 16 pixels high and drawn last,
            // overlaps their upper edge.
            Plaque(c, 0, 8, w, h - 8, 18, kWood);
            // Seams every 56 pixels from row 60 on, stopping 20 short of the bottom to keep clear
            // of the rim.
            for (int32_t y = 60; y < h - 20; y += 56)
                c.FillRect(12, y, w - 24, 2, Darker(kWood, 0.25));
            RoundBox(c, 0, 0, w, 16, 6, Darker(kWood, 0.35));
            break;
        case 1: // the board behind a start button
            Plaque(c, 0, 0, w, h, 14, Lighter(kWood, 0.1));
            // The strip runs the full width and squares off the two rounded upper corners.
            c.FillRect(0, 0, w, 4, Darker(kWood, 0.4));
            break;
        case 2: // the dialog frame, drawn in nine parts
            Plaque(c, 0, 0, w, h, 30, kParchment);
            break;
        case 3: // the name field
            RoundBox(c, 0, 0, w, h, 6, 0xFF806040);
            // Two pixels smaller on each side, so the brown box beneath remains as the field's
            // border.
            RoundBox(c, 2, 2, w - 4, h - 4, 4, 0xFFFFFBEF);
            break;
        default: // the back of the player list
            RoundBox(c, 0, 0, w, h, 12, 0xA0302010);
            break;
    }
}

void DrawButton(Canvas& c, const ListEntry& e)
{
    // Three state cells side by side: the plain face, a lighter one and a darker one.
    const int32_t cell = c.GetWidth() / 3;
    const int32_t h = c.GetHeight();
    const uint32_t base = e.a == 4 ? 0xFF60A060 : e.a == 3 ? 0xFFD08838 : 0xFF3C8CD0;
    const uint32_t faces[3] = {base, Lighter(base, 0.3), Darker(base, 0.25)};
    for (int32_t i = 0; i < 3; ++i)
    {
        // The third cell starts a pixel lower and is a pixel shorter, so it looks pressed while
        // its bottom edge stays in line with the others.
        Plaque(c, i * cell + 1, 1 + (i == 2), cell - 2, h - 2 - (i == 2), h / 3, faces[i]);
        if (e.a == 4)
        {
            // A person with round arrows: change the player.
            const double cx = i * cell + cell / 2.0;
            // The head, then wider shoulders below it.
            c.FillEllipse(cx, h * 0.35, h * 0.14, h * 0.14, 0xFFFFFFFF);
            c.FillEllipse(cx, h * 0.8, h * 0.26, h * 0.2, 0xFFFFFFFF);
        }
    }
}

// Adventure: birds along a curve; arcade: a cluster of rows; action: birds
// in a hurry.
void DrawModeButton(Canvas& c, const ListEntry& e)
{
    const int32_t cell = c.GetWidth() / 3;
    const int32_t h = c.GetHeight();
    const uint32_t base = 0xFF4AA040;
    const uint32_t faces[3] = {base, Lighter(base, 0.3), Darker(base, 0.25)};
    for (int32_t i = 0; i < 3; ++i)
    {
        const int32_t x = i * cell;
        Plaque(c, x + 1, 1, cell - 2, h - 2, h / 3, faces[i]);
        // The birds gather around a point 22 pixels from the cell's left edge, whatever the width
        // of the button.
        const double px = x + 22;
        const double py = h / 2.0;
        for (int32_t k = 0; k < 5; ++k)
        {
            double bx = px, by = py;
            if (e.a == 0)
            {
                // Five birds 6 pixels apart, from 12 left of the point to 12 right of it, with the
                // sine lifting and lowering them.
                bx = px - 12 + k * 6;
                by = py + 8 * std::sin(k * 1.2);
            }
            else if (e.a == 1)
            {
                // Birds 0 to 2 form the upper row and 3 and 4 the lower, which is shifted by 4.5,
                // half the spacing, so the rows interlock. Bird 4 lands 3.5 right of the point and
                // 3 below it.
                bx = px - 10 + (k % 3) * 9 + (k / 3) * 4.5;
                by = py - 6 + (k / 3) * 9;
            }
            else
            {
                bx = px - 14 + k * 7;
                by = py;
                // A speed dash behind the bird. The bird is drawn afterwards and hides most of the
                // dash, leaving its tail end.
                Line(c, bx - 5, by, bx - 1, by, 1.5, 0xA0FFFFFF);
            }
            // The remainder keeps to colours 1 to 6, so white and the two dark colours are left
            // out; each mode starts one colour further on.
            c.FillEllipse(bx, by, 4, 4, kBirdColors[1 + (k + e.a) % 6]);
        }
    }
}

// Draws two boxes and ticks one of them; the variant a decides which cell stands for "on".
void DrawToggle(Canvas& c, const ListEntry& e)
{
    const int32_t cell = c.GetWidth() / 2;
    const int32_t h = c.GetHeight();
    for (int32_t i = 0; i < 2; ++i)
    {
        Plaque(c, i * cell + 2, 2, cell - 4, h - 4, 6, kParchment);
        // Options tick the left cell, the help screen the right one.
        const bool ticked = (i == 0) == (e.a == 0);
        // The two comparisons agree in cell 0 when a is 0 and in cell 1 otherwise, so exactly one
        // cell is ticked.
        if (ticked)
        {
            // A short stroke down and a long one up, meeting at 0.45 of the cell's width and 0.72
            // of its height.
            Line(c, i * cell + cell * 0.25, h * 0.5, i * cell + cell * 0.45, h * 0.72, 3.5,
                 0xFF2E8A2E);
            Line(c, i * cell + cell * 0.45, h * 0.72, i * cell + cell * 0.78, h * 0.25, 3.5,
                 0xFF2E8A2E);
        }
    }
}

// The groove is made of three equal cells: a round left end, a straight middle and a round right
// end.
void DrawSliderTrack(Canvas& c, const ListEntry&)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    const int32_t cell = w / 3;
    // This box spans the first two cells and the later one the last two. Each has a round end
    // inside the middle cell, which the fill makes straight: with w = 30 the boxes cover 0 to 20
    // and 10 to 30.
    RoundBox(c, 0, h / 4, cell * 2, h / 2, h / 4, 0xFF5A3A20);
    c.FillRect(cell, h / 4, cell, h / 2, 0xFF5A3A20);
    RoundBox(c, cell, h / 4, cell * 2, h / 2, h / 4, 0xFF5A3A20);
    c.FillRect(2, h / 2 - 1, w - 4, 2, 0xFFE8C890);
}

void DrawSliderKnob(Canvas& c, const ListEntry&)
{
    // Half the width is the largest useful radius; RoundBox cuts it down if the knob is lower than
    // it is wide.
    Plaque(c, 0, 0, c.GetWidth(), c.GetHeight(), c.GetWidth() / 2, 0xFFE8B040);
}

// Two state cells, the second with a lighter face; a = 0 points up and other values point down.
void DrawArrow(Canvas& c, const ListEntry& e)
{
    const int32_t cell = c.GetWidth() / 2;
    const int32_t h = c.GetHeight();
    for (int32_t i = 0; i < 2; ++i)
    {
        Plaque(c, i * cell + 1, 1, cell - 2, h - 2, 6, i == 0 ? 0xFF3C8CD0 : 0xFF70B4F0);
        for (int32_t row = 0; row < h / 3; ++row)
        {
            // Row 0 is the tip, one pixel wide, and each further row adds two. With h = 30 the
            // upward arrow runs from row 10 down to row 19, and the downward one from row 20 up to
            // row 11.
            const int32_t y = e.a == 0 ? h / 3 + row : 2 * h / 3 - row;
            c.FillRect(i * cell + cell / 2 - row, y, 2 * row + 1, 1, 0xFFFFFFFF);
        }
    }
}

void DrawLineBar(Canvas& c, const ListEntry& e)
{
    RoundBox(c, 0, 0, c.GetWidth(), c.GetHeight(), 6, e.a == 0 ? 0xC0E8A020 : 0x80FFFFFF);
}

// A round bird facing right: body, belly, wing, eye and beak. The pose and
// the frame move the wing and the bird a little so that strips animate.
void DrawBird(Canvas& c, const ListEntry& e)
{
    // Numbers outside the table are pulled to its ends, so an unexpected a still draws a bird.
    const uint32_t body = kBirdColors[std::clamp(e.a, 0, 8)];
    // Colours 7 and 8 are nearly black; they need a grey outline instead of a darker one, and a
    // less bright belly.
    const bool black = e.a >= 7;
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  const double w = e.width;
                  const double h = e.height;
                  // One full turn over the strip, so the last frame leads smoothly back to the
                  // first: with 8 frames, frame 2 is a quarter turn. A single picture stays at
                  // phase 0 with the wing at rest.
                  const double phase = e.frames > 1 ? 2 * kPi * frame / e.frames : 0;
                  // Pose 200 shakes three times per cycle by 2 pixels, where the others sway once
                  // by 1. The same pose gets red pupils below.
                  const double bob = e.b == 200 ? 2 * std::sin(phase * 3) : std::sin(phase);
                  const double cx = w / 2;
                  const double cy = top + h * 0.56 + bob;
                  // The radius is held to about a third of the cell so that the beak, which
                  // reaches 1.25 radii to the right, still fits.
                  const double r = std::min(w, h) * 0.34;
                  c.FillEllipse(cx, cy, r + 1.5, r + 1.5, black ? 0xFF909090 : Darker(body, 0.5));
                  c.FillEllipse(cx, cy, r, r, body);
                  c.FillEllipse(cx - r * 0.1, cy + r * 0.35, r * 0.6, r * 0.45,
                                Lighter(body, black ? 0.25 : 0.45));
                  // Flying poses beat their wings; the others tuck them in.
                  const bool flying = e.b >= 3 && e.b <= 5;
                  // The swing is 0.9 of the radius in flight and 0.2 otherwise. It moves the wing
                  // up or down and also makes it thicker at either end of the beat.
                  const double wing =
                      flying ? std::sin(phase) * r * 0.9 : std::sin(phase) * r * 0.2;
                  c.FillEllipse(cx - r * 0.35, cy - wing * 0.5, r * 0.45,
                                r * 0.28 + std::fabs(wing) * 0.3, Darker(body, 0.2));
                  const double eyeX = cx + r * 0.35;
                  const double eyeY = cy - r * 0.3;
                  c.FillEllipse(eyeX, eyeY, r * 0.24, r * 0.24, 0xFFFFFFFF);
                  c.FillEllipse(eyeX + r * 0.06, eyeY, r * 0.11, r * 0.11,
                                e.b == 200 ? 0xFFFF2020 : 0xFF101010);
                  // The beak opens in the yawn and the happy poses.
                  const double open =
                      (e.b == 6 || e.b == 7 || e.b == 9) ? std::fabs(std::sin(phase)) * 3 : 0;
                  for (int32_t k = 0; k < 2; ++k)
                  {
                      const double dir = k == 0 ? -1 : 1;
                      // The upper half first, then the lower. With the beak closed the tips end 3
                      // pixels apart; at the widest, open = 3, they end 9 apart.
                      Line(c, cx + r * 0.8, cy - r * 0.05 + dir * open * 0.5, cx + r * 1.25,
                           cy + dir * (1.5 + open), 2.5, 0xFFF0A020);
                  }
              });
}

// A badge of its own colour for every special bird and bonus sign, pulsing
// over its frames; the special birds (17 and up) are larger and rounder.
void DrawIcon(Canvas& c, const ListEntry& e)
{
    static const char* kMarks[28] = {"",  "II", "S",  "<<", "?", "^", "",   "B", ">", "F",
                                     "C", "",   "RB", "N",  "3", "P", "",   "F", "P", "?",
                                     "B", "R",  "",   "3",  "N", "A", "RB", "C"};
    // Keeps the kind inside the 28 marks.
    const int32_t kind = std::clamp(e.a, 0, 27);
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  const double w = e.width;
                  const double h = e.height;
                  const double pulse = e.frames > 1 ? std::sin(2 * kPi * frame / e.frames) : 0;
                  const double cx = w / 2;
                  const double cy = top + h / 2;
                  // The radius breathes between 0.32 and 0.40 of the cell's shorter side; a single
                  // picture stays at 0.36.
                  const double r = std::min(w, h) * (0.36 + 0.04 * pulse);
                  // The discs go from large and dense to small and faint: alpha 80 at 1.12 radii
                  // down to alpha 30 at 0.77. The overlap makes the glow strongest in the middle.
                  if (kind == 0)
                  {
                      // The glow ring behind a bonus sign.
                      for (int32_t k = 6; k > 0; --k)
                          c.FillEllipse(cx, cy, r * (0.7 + k * 0.07), r * (0.7 + k * 0.07),
                                        static_cast<uint32_t>(20 + 10 * k) << 24 | 0xFFFFFF);
                      // Leaves only this frame's drawing; EachFrame goes on with the next one.
                      return;
                  }
                  c.FillEllipse(cx, cy, r + 1.5, r + 1.5, 0xFF202020);
                  // Discs shrink from the full radius to a quarter of it, so each leaves a ring of
                  // the one before. Adding the frame moves every colour one ring along, which
                  // makes the rings seem to flow.
                  if (kind == 6 || kind == 22)
                  {
                      // Rainbow rings.
                      for (int32_t k = 0; k < 6; ++k)
                          c.FillEllipse(cx, cy, r * (1 - k * 0.15), r * (1 - k * 0.15),
                                        kBirdColors[1 + (k + frame) % 6]);
                  }
                  else
                      c.FillEllipse(cx, cy, r, r, Hue(kind));
                  // The mark goes on last and is held to 1.6 radii, so it stays within the disc.
                  Label(c, kMarks[kind], cx, cy, static_cast<int32_t>(r * 1.6),
                        static_cast<int32_t>(h * 0.32), 0xFFFFFFFF);
              });
}

void DrawCoin(Canvas& c, const ListEntry& e)
{
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  // Half a turn over the strip. Both faces look the same, so the loop closes: with
                  // 4 frames the width goes 1, 0.71, 0, 0.71 and back to 1.
                  const double turn = std::fabs(std::cos(kPi * frame / e.frames));
                  const double r = e.height * 0.4;
                  // An edge-on coin would vanish, so half its width never falls below 2 pixels.
                  const double rx = std::max(r * turn, 2.0);
                  c.FillEllipse(e.width / 2.0, top + e.height / 2.0, rx, r, 0xFFA87810);
                  c.FillEllipse(e.width / 2.0, top + e.height / 2.0, std::max(rx - 2.5, 1.0),
                                r - 2.5, 0xFFF8D040);
              });
}

void DrawDiamond(Canvas& c, const ListEntry& e)
{
    static const uint32_t kColors[4] = {0xFFF0F8FF, 0xFFFF6BE1, 0xFFFF3030, 0xFF30E040};
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  const int32_t w = e.width;
                  const int32_t h = e.height;
                  for (int32_t y = 0; y < h; ++y)
                  {
                      // Half the width of this row: the upper third spreads out from a narrow flat
                      // top, the rest closes to a point. In a 24 x 24 cell it is 4 at row 0, 12 at
                      // row 8 and 0 at row 23.
                      const int32_t half =
                          y < h / 3 ? w / 2 * (y + h / 6) / (h / 2) : w / 2 * (h - y) / (h * 2 / 3);
                      // The mask keeps the colour index within the four entries.
                      c.FillRect(w / 2 - half, top + y, 2 * half, 1, kColors[e.a & 3]);
                  }
                  // The glint wanders from 0.3 to 0.7 of the width between the first and last
                  // frame; the max guards the division for a single frame.
                  const double sx = w * (0.3 + 0.4 * frame / std::max(e.frames - 1, 1));
                  c.FillEllipse(sx, top + h * 0.3, 1.5, 1.5, 0xFFFFFFFF);
              });
}

void DrawParticle(Canvas& c, const ListEntry& e)
{
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  const double w = e.width;
                  const double h = e.height;
                  const double cx = w / 2;
                  const double cy = top + h / 2;
                  // Runs from exactly 0 in the first frame to exactly 1 in the last, for effects
                  // that play once and don't loop. With one frame it stays 0, which also avoids
                  // dividing by zero.
                  const double t = e.frames > 1 ? static_cast<double>(frame) / (e.frames - 1) : 0;
                  switch (e.a)
                  {
                      case 0: // gold dust
                          // The grain shrinks from 0.45 to 0.30 of the cell.
                          c.FillEllipse(cx, cy, w * (0.45 - 0.15 * t), h * (0.45 - 0.15 * t),
                                        0xFFF8D850);
                          break;
                      case 1: // a white spark, drawn in the colour the emitter tints it
                          Line(c, cx - w * (0.45 - 0.2 * t), cy, cx + w * (0.45 - 0.2 * t), cy, 2,
                               0xFFFFFFFF);
                          Line(c, cx, cy - h * (0.45 - 0.2 * t), cx, cy + h * (0.45 - 0.2 * t), 2,
                               0xFFFFFFFF);
                          break;
                      case 2: // a feather turning as it falls
                      {
                          // A plain stroke looks the same after half a turn, so half a turn is
                          // enough for the strip to loop.
                          const double a = kPi * frame / e.frames;
                          Line(c, cx - std::cos(a) * w * 0.4, cy - std::sin(a) * h * 0.4,
                               cx + std::cos(a) * w * 0.4, cy + std::sin(a) * h * 0.4,
                               std::max(2.0, w * 0.3), 0xFFFFFFFF);
                          break;
                      }
                      case 3: // a splash ring widening
                      {
                          // The ring grows from 0.15 to 0.45 of the cell's shorter side.
                          const double r = std::min(w, h) * (0.15 + 0.3 * t);
                          for (int32_t k = 0; k < 24; ++k)
                          {
                              // Twenty-four drops, one every 15 degrees.
                              const double a = 2 * kPi * k / 24;
                              c.FillEllipse(cx + r * std::cos(a), cy + r * std::sin(a), 1.5, 1.5,
                                            0xC0FFFFFF);
                          }
                          break;
                      }
                      default: // a soft glow
                          // Ten faint discs inside one another: the centre lies under all of them
                          // and the outer edge under one, which gives the soft fall-off.
                          for (int32_t k = 10; k > 0; --k)
                              c.FillEllipse(cx, cy, w * 0.05 * k, h * 0.05 * k, 0x18FFF0A0);
                          break;
                  }
              });
}

void DrawGunPart(Canvas& c, const ListEntry& e)
{
    const int32_t w = e.width;
    const int32_t h = e.height;
    switch (e.a)
    {
        case 0: // the barrel, turning about (21, 50); it recoils over its frames
            EachFrame(e,
                      [&](int32_t top, int32_t frame)
                      {
                          // With 4 frames the barrel slides down by 0, 1, 2 and 3 pixels.
                          const int32_t recoil = frame * 4 / std::max(e.frames, 1);
                          const uint32_t color = kBirdColors[std::clamp(e.b, 0, 8)];
                          RoundBox(c, 9, top + 2 + recoil, 24, 52, 10, 0xFF303030);
                          // The coloured core leaves 3 pixels of dark casing around it. Colour 8
                          // is black and would be lost in the casing, so grey stands in for it.
                          RoundBox(c, 12, top + 5 + recoil, 18, 46, 8,
                                   e.b == 8 ? 0xFF808080 : color);
                          // The hub at the turning point is left out of the recoil and covers the
                          // barrel's lower end.
                          c.FillEllipse(21, top + 50, 16, 16, 0xFF505050);
                          c.FillEllipse(21, top + 50, 8, 8, 0xFF909090);
                      });
            break;
        case 1: // the gun's base over the barrel
            // The body starts a third of the way down, which leaves the part above it free for the
            // barrel.
            Plaque(c, 0, h / 3, w, h - h / 3, 14, 0xFF606878);
            c.FillEllipse(w / 2.0, h / 3.0 + 4, w * 0.3, 8, 0xFF404850);
            break;
        case 2: // a slot of the rail
            RoundBox(c, 0, 0, w, h, 10, 0x90203040);
            RoundBox(c, 3, 3, w - 6, h - 6, 8, 0x60A0B0C0);
            break;
        case 3: // the link between two slots
            c.FillRect(0, h / 2 - 3, w, 6, 0xFF707880);
            break;
        default: // the gleam on a waiting bird
            c.FillEllipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0 - 1, 0x70FFFFFF);
            break;
    }
}

void DrawCursor(Canvas& c, const ListEntry& e)
{
    // The picture comes from the same function as the cursor files, so the two stay alike. The
    // variant a is the cursor index, 0 to 13.
    const Platform::CursorImage cursor = PlaceholderArt::CursorPicture(e.a);
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  // Pixels are copied straight into the canvas, transparent ones included, and cut
                  // to the smaller of cursor and cell. The row step is e.width because a strip is
                  // one cell wide.
                  for (int32_t y = 0; y < std::min(cursor.height, e.height); ++y)
                      for (int32_t x = 0; x < std::min(cursor.width, e.width); ++x)
                          c.GetBits()[(top + y) * e.width + x] =
                              cursor.pixels[y * cursor.width + x];
                  // Animated cursors get a dot that grows by a pixel of radius per frame, added
                  // after the copy, which would otherwise overwrite it.
                  if (e.frames > 1)
                      c.FillEllipse(24, top + 8, 2 + frame, 2 + frame, 0xC0FFFFFF);
              });
}

void DrawWater(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // Variants 0 to 3 are ripple tiles. Any other is the shading, whose alpha grows from 40 in the
    // top row to just under 190 in the bottom one.
    if (e.a < 4)
    {
        // A tile of ripples, seamless across its edges.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
            {
                // Two crossed waves give separate patches instead of stripes; odd variants have
                // twice as many ripples from top to bottom.
                const double v =
                    std::sin(2 * kPi * (x + 2 * y) / w) * std::sin(2 * kPi * y / h * (1 + e.a % 2));
                // Only the crests are drawn, with alpha from about 73 at the threshold to 100 at
                // the peak. The rest of the tile stays as it was.
                if (v > 0.55)
                    c.Blend(x, y, static_cast<uint32_t>(40 + 60 * v) << 24 | 0xFFFFFF);
            }
        return;
    }
    // The shading over the water: deeper toward the bottom.
    for (int32_t y = 0; y < h; ++y)
        c.FillRect(0, y, w, 1, static_cast<uint32_t>(40 + 150 * y / h) << 24 | 0x103C70);
}

void DrawIsland(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // The sand goes first and the green hill over it, leaving a beach along the lower edge.
    c.FillEllipse(w / 2.0, h * 0.85, w * 0.48, h * 0.16, 0xFFE0C880);
    c.FillEllipse(w / 2.0, h * 0.75, w * 0.38, h * 0.32, 0xFF4E9A3C);
    // A palm on the side toward the middle of the screen.
    const double trunk = e.a == 0 ? w * 0.7 : w * 0.3;
    // The palm leans 8 pixels outward, to the right for variant 0 and to the left otherwise.
    Line(c, trunk, h * 0.6, trunk + (e.a == 0 ? 8 : -8), h * 0.12, 5, 0xFF7A5030);
    for (int32_t k = 0; k < 5; ++k)
    {
        // Five fronds 54 degrees apart, from 162 to 378 degrees, with their ends on a flat ellipse
        // of 28 by 14. The sine is subtracted because y grows downward.
        const double a = kPi * (0.9 + 0.3 * k);
        Line(c, trunk, h * 0.12, trunk + std::cos(a) * 28, h * 0.12 - std::sin(a) * 14, 4,
             0xFF2E7A2E);
    }
}

void DrawMapPicture(Canvas& c, const ListEntry& e)
{
    static const uint32_t kStageColors[5] = {0xFF5E9E4A, 0xFF3E8A7A, 0xFFC88A4A, 0xFF4A7A9E,
                                             0xFF6A4A7A};
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // The whole map returns early: the colour table used further down has entries for 0 to 4 only.
    if (e.a == 5)
    {
        // The whole map: parchment with a border and a compass.
        Plaque(c, 0, 0, w, h, 24, 0xFFE8D8B0);
        c.FillRect(14, 14, w - 28, 2, 0xFFB09060);
        c.FillRect(14, h - 16, w - 28, 2, 0xFFB09060);
        // Two crossing strokes of 40 pixels, centred 60 pixels in from the right and bottom edges.
        Line(c, w - 60.0, h - 80.0, w - 60.0, h - 40.0, 3, 0xFF806040);
        Line(c, w - 80.0, h - 60.0, w - 40.0, h - 60.0, 3, 0xFF806040);
        return;
    }
    // The darker ellipse is slightly larger and stays visible as the island's shore.
    c.FillEllipse(w / 2.0, h / 2.0, w * 0.46, h * 0.46, Darker(kStageColors[e.a], 0.35));
    c.FillEllipse(w / 2.0, h / 2.0, w * 0.43, h * 0.43, kStageColors[e.a]);
    // Stages count from 0 in the data and from 1 in the picture.
    Label(c, std::to_string(e.a + 1), w / 2.0, h / 2.0, w / 2, h / 2, 0xFFFFFFFF);
}

// Cells in the strip's order: closed, open, selected, hovered.
void DrawMapSpots(Canvas& c, const ListEntry& e)
{
    static const uint32_t kCells[4] = {0xFF808080, 0xFF40A040, 0xFFF0C020, 0xFFFFFFFF};
    const int32_t cell = c.GetWidth() / 4;
    const int32_t h = c.GetHeight();
    for (int32_t i = 0; i < 4; ++i)
    {
        // Variant 1 draws pill-shaped plaques; the others draw round spots with a dark rim 2
        // pixels wide.
        if (e.a == 1)
            Plaque(c, i * cell, 0, cell, h, h / 2, kCells[i]);
        else
        {
            c.FillEllipse(i * cell + cell / 2.0, h / 2.0, cell / 2.0, h / 2.0, 0xFF303030);
            c.FillEllipse(i * cell + cell / 2.0, h / 2.0, cell / 2.0 - 2, h / 2.0 - 2, kCells[i]);
        }
    }
}

void DrawCloud(Canvas& c, const ListEntry&)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // Centre x, centre y and radius of each puff, as fractions of the picture. The vertical radius
    // is stretched by 1.2 below, so 0.24 reaches 0.288 of the height.
    const double blobs[5][3] = {{0.3, 0.55, 0.24},
                                {0.5, 0.4, 0.3},
                                {0.7, 0.55, 0.24},
                                {0.45, 0.7, 0.25},
                                {0.6, 0.68, 0.22}};
    for (const auto& b : blobs)
        c.FillEllipse(w * b[0], h * b[1], w * b[2], h * b[2] * 1.2, 0xF0F4F4F8);
}

// The positions are fixed pixels, not fractions, so a panel of another size needs new numbers
// here.
void DrawHudPanel(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    Plaque(c, 0, 0, w, h, 14, 0xFFE8D8A8);
    if (e.a == 0)
    {
        // The frame of the progress bar.
        RoundBox(c, 133, 12, 159, 22, 6, 0xFF806040);
        // Lies 2 pixels inside the frame on every side and forms the dark hollow of the bar.
        RoundBox(c, 135, 14, 155, 18, 5, 0xFF403020);
        return;
    }
    // A heart before the lives, a coin before the coins.
    c.FillEllipse(171, 20, 5, 5, 0xFFE03030);
    // The two discs are the heart's upper lobes. The rows below them narrow from 16 pixels at y =
    // 22 to 2 pixels at y = 29 and form its point.
    c.FillEllipse(179, 20, 5, 5, 0xFFE03030);
    for (int32_t row = 0; row < 8; ++row)
        c.FillRect(175 - (8 - row), 22 + row, 2 * (8 - row), 1, 0xFFE03030);
    c.FillEllipse(233, 23, 8, 8, 0xFFA87810);
    c.FillEllipse(233, 23, 6, 6, 0xFFF8D040);
}

void DrawHudBar(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // Variant 1 is the sign for a full bar; the others are the bar's filling.
    if (e.a == 1)
    {
        Plaque(c, 0, 0, w, h, h / 2, 0xFFF0C030);
        Label(c, "FULL", w / 2.0, h / 2.0, w, h * 2 / 3, 0xFF604010);
        return;
    }
    // Drawn column by column, from green at the left to yellow at the right: in a bar 100 pixels
    // wide, column 50 is an even mix.
    for (int32_t x = 0; x < w; ++x)
        c.FillRect(x, 0, 1, h, Canvas::Mix(0xFF40C040, 0xFFF0D020, static_cast<double>(x) / w));
    // A translucent strip near the top gives the bar a gloss; it has to follow the gradient, which
    // would cover it.
    c.FillRect(0, 2, w, h / 4, 0x50FFFFFF);
}

// The watcher at a path's end: a round figure whose mouth opens with the
// danger level (one frame each); its eyes are separate pictures.
void DrawWatcher(Canvas& c, const ListEntry& e)
{
    EachFrame(e,
              [&](int32_t top, int32_t frame)
              {
                  const double w = e.width;
                  const double h = e.height;
                  switch (e.a)
                  {
                      case 0: // drawn for the 128 x 64 cell
                      {
                          // This case uses pixel positions, so a cell of another size would need
                          // them changed. The darker ellipse beneath shows as a 3-pixel outline.
                          c.FillEllipse(64, top + 28, 40, 26, 0xFF6A4A2A);
                          c.FillEllipse(64, top + 28, 37, 23, 0xFFA07040);
                          c.FillEllipse(58, top + 22, 9, 8, 0xFFFFFFFF);
                          c.FillEllipse(80, top + 22, 9, 8, 0xFFFFFFFF);
                          // The opening goes from 2 in the first frame to 12 in the last, which
                          // gives the mouth a vertical radius of 2 to 7.
                          const double open = 2 + 10.0 * frame / std::max(e.frames - 1, 1);
                          c.FillEllipse(69, top + 42, 12, open / 2 + 1, 0xFF401010);
                          break;
                      }
                      case 1:
                          c.FillEllipse(w / 2, top + h / 2, w / 2 - 1, h / 2 - 1, 0xFF101010);
                          break;
                      default:
                      {
                          // The lid covers the upper half in frame 0 and draws back after that: in
                          // a cell 20 high with 4 frames it is 10, 7, 5 and 2 rows after rounding
                          // down. It is drawn last, in the colour of the watcher's face, to hide
                          // the eye beneath.
                          const double lid = h / 2 * (1 - static_cast<double>(frame) / e.frames);
                          c.FillEllipse(w / 2, top + h / 2, w / 2 - 1, h / 2 - 1, 0xFFFFFFFF);
                          c.FillEllipse(w / 2, top + h / 2, 4, 4, 0xFFE02020);
                          c.FillRect(0, top, static_cast<int32_t>(w), static_cast<int32_t>(lid),
                                     0xFFA07040);
                          break;
                      }
                  }
              });
}

void DrawDeflector(Canvas& c, const ListEntry& e)
{
    EachFrame(
        e,
        [&](int32_t top, int32_t frame)
        {
            const double w = e.width;
            const double h = e.height;
            if (e.a == 0)
            {
                c.FillEllipse(w / 2, top + h / 2, w / 2 - 1, h / 2 - 1, 0xFF505860);
                // The inner disc is a pixel smaller in odd frames, so the base seems to pulse.
                c.FillEllipse(w / 2, top + h / 2, w / 2 - 4 - frame % 2, h / 2 - 4 - frame % 2,
                              0xFF8898A8);
                return;
            }
            // An arrow pointing up, the way the deflector turns a shot.
            const double lift = 2.0 * frame / e.frames;
            // The whole arrow creeps upward by less than 2 pixels over the strip. Both strokes of
            // its head start at the shaft's upper end, so all three lines must use the same lift.
            Line(c, w / 2, top + h * 0.75 - lift, w / 2, top + h * 0.25 - lift, 3, 0xFFF0E040);
            Line(c, w / 2, top + h * 0.25 - lift, w * 0.3, top + h * 0.45 - lift, 3, 0xFFF0E040);
            Line(c, w / 2, top + h * 0.25 - lift, w * 0.7, top + h * 0.45 - lift, 3, 0xFFF0E040);
        });
}

void DrawTip(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    Plaque(c, 0, 0, w, h, 10, Lighter(Hue(e.a), 0.2));
    // Three birds in neighbouring colours; the tip's number shifts the first one, so tips next to
    // each other look different.
    for (int32_t k = 0; k < 3; ++k)
        c.FillEllipse(w * (0.3 + 0.2 * k), h * 0.62, w * 0.1, w * 0.1,
                      kBirdColors[1 + (e.a + k) % 6]);
    // Tips count from 0 in the data and are labelled from 1.
    Label(c, std::to_string(e.a + 1), w / 2.0, h * 0.3, w - 8, h / 4, 0xFFFFFFFF);
}

// Decor of the stages: a tree (first of each stage), a long hedge (second,
// the drifting decor of stage 3) and a rock (third).
void DrawDecor(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    // Three pictures belong to each stage: a / 3 is the stage and tints the leaves by a quarter,
    // and a % 3 is the kind. So a = 7 is the hedge of the third stage.
    const uint32_t leaf = Canvas::Mix(0xFF3E8A3A, Hue(e.a / 3), 0.25);
    switch (e.a % 3)
    {
        case 0:
            // The trunk goes first and the crown then hides its upper end.
            c.FillRect(w / 2 - 5, h / 2, 10, h / 2, 0xFF6A4A2A);
            c.FillEllipse(w / 2.0, h * 0.38, w * 0.45, h * 0.36, leaf);
            break;
        case 1:
            c.FillEllipse(w / 2.0, h * 0.6, w * 0.49, h * 0.38, leaf);
            c.FillEllipse(w * 0.3, h * 0.5, w * 0.2, h * 0.4, Lighter(leaf, 0.15));
            break;
        default:
            c.FillEllipse(w / 2.0, h * 0.62, w * 0.48, h * 0.36, 0xFF7A7A80);
            // A lighter patch up and to the left makes the rock look lit from that side.
            c.FillEllipse(w * 0.4, h * 0.5, w * 0.25, h * 0.2, 0xFF9A9AA0);
            break;
    }
}

void DrawIllustration(Canvas& c, const ListEntry& e)
{
    const int32_t w = c.GetWidth();
    const int32_t h = c.GetHeight();
    if (e.a == 2)
    {
        // A horn.
        for (int32_t x = 0; x < w; ++x)
        {
            // The horn flares from a radius of 3 at the left edge to nearly 25 at the right.
            const double r = 3 + 22.0 * x / w;
            // One slim ellipse per column; its centre rises by a pixel every ten columns, so the
            // horn tilts upward.
            c.FillEllipse(x, h / 2.0 + 6 - x * 0.1, 1, r, 0xFFD8A030);
        }
        return;
    }
    Plaque(c, 0, 0, w, h, 12, 0xFFCFE8F4);
    // Ten birds 21 pixels apart, with k / 2 giving each pair in a row the same colour.
    if (e.a == 0)
    {
        // A chain of birds rolling along a curve.
        for (int32_t k = 0; k < 10; ++k)
            c.FillEllipse(20 + k * 21, h * 0.55 + 28 * std::sin(k * 0.6), 10, 10,
                          kBirdColors[1 + (k / 2) % 6]);
        return;
    }
    // Rows of birds above a line.
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t col = 0; col < 9 - row % 2; ++col)
            c.FillEllipse(26 + col * 22 + (row % 2) * 11, 24 + row * 19, 10, 10,
                          kBirdColors[1 + (row + col / 2) % 6]);
    // The line is 20 pixels above the bottom edge. The lowest of the three rows is centred at y =
    // 62 with a radius of 10, so the picture must be over 92 pixels high for the line to clear it.
    c.FillRect(10, h - 20, w - 20, 3, 0xFFE02020);
}

} // namespace

// Returns false when the kind has no drawer, in which case no file is written, and also when
// writing fails.
bool PlaceholderArt::WriteListPicture(const std::string& file, const ListEntry& e)
{
    // A static entry gets a single cell, whatever its frame count says.
    const int32_t frames = e.mode == ImageLists::kStatic ? 1 : e.frames;
    Canvas canvas(e.width, e.height * frames);
    using Draw = void (*)(Canvas&, const ListEntry&);
    // A new picture kind needs a row here as well as its function, or its pictures are refused.
    // The rows are searched by kind, so their order doesn't matter.
    static const struct
    {
        PictureKind kind;
        Draw draw;
    } kDrawers[] = {
        {PictureKind::kSign, DrawSign},
        {PictureKind::kBoard, DrawBoard},
        {PictureKind::kButton, DrawButton},
        {PictureKind::kModeButton, DrawModeButton},
        {PictureKind::kToggle, DrawToggle},
        {PictureKind::kSliderTrack, DrawSliderTrack},
        {PictureKind::kSliderKnob, DrawSliderKnob},
        {PictureKind::kArrow, DrawArrow},
        {PictureKind::kLineBar, DrawLineBar},
        {PictureKind::kBird, DrawBird},
        {PictureKind::kIcon, DrawIcon},
        {PictureKind::kCoin, DrawCoin},
        {PictureKind::kDiamond, DrawDiamond},
        {PictureKind::kParticle, DrawParticle},
        {PictureKind::kGunPart, DrawGunPart},
        {PictureKind::kCursor, DrawCursor},
        {PictureKind::kWater, DrawWater},
        {PictureKind::kIsland, DrawIsland},
        {PictureKind::kMapPicture, DrawMapPicture},
        {PictureKind::kMapSpots, DrawMapSpots},
        {PictureKind::kCloud, DrawCloud},
        {PictureKind::kHudPanel, DrawHudPanel},
        {PictureKind::kHudBar, DrawHudBar},
        {PictureKind::kWatcher, DrawWatcher},
        {PictureKind::kDeflector, DrawDeflector},
        {PictureKind::kTip, DrawTip},
        {PictureKind::kDecor, DrawDecor},
        {PictureKind::kIllustration, DrawIllustration},
    };
    for (const auto& drawer : kDrawers)
    {
        if (drawer.kind == e.kind)
        {
            drawer.draw(canvas, e);
            return canvas.WritePng(file);
        }
    }
    return false;
}

} // namespace DataGen
