/*
 * Draws a bird animation as one tall picture with its frames stacked from top to bottom. Draw
 * works out the frame count, scale and centre from the list entry, then asks PoseOf for the pose
 * of each frame and hands it to BirdArt::Draw. PoseOf is pure arithmetic on the strip, frame and
 * frame count, so the same entry gives the same poses every time. Seated and Flying supply
 * starting poses that several strips share and then adjust.
 */
#include "tools/datagen/art/BirdStrips.h"

#include "tools/datagen/art/BirdArt.h"

#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
using Pose = BirdArt::Pose;
using Eyes = BirdArt::Eyes;

// The poses of image-list entries by their b: the colour strips first, then
// the path strips from 100, the black bird's run at 200.
enum Strip
{
    // The values are compared with the entry's b, so they must stay in step with the image lists.
    // Plain has no case in PoseOf and gets the default pose.
    kPlain = 0,
    kGun = 1,
    kHit = 2,
    kFlySmall = 3,
    kFly = 4,
    kGlide = 5,
    kYawn = 6,
    kCheer = 7,
    kWave = 8,
    kHappy = 9,
    kHop = 10,
    kSad = 11,
    kWalk = 100,
    kUpright = 101,
    kRise = 102,
    kSeated = 103,
    kSitDown = 104,
    kCrazy = 200,
};

// A sine measured in whole turns: 0.25 gives 1, 0.75 gives -1, and whole numbers give 0. A strip
// that runs through a whole number of turns therefore joins up when it repeats.
double Wave(double turns)
{
    return std::sin(2 * kPi * turns);
}

// The resting pose, used for the first gun cell and the sleeping strip. The sit-down strip ends on
// the same legs, height and squash, so change the numbers in both places.
Pose Seated()
{
    Pose p;
    p.legs = 0;
    p.y = 2.5;
    p.squashY = 0.95;
    p.squashX = 1.03;
    return p;
}

Pose Flying(double wing)
{
    Pose p;
    p.squashX = 1.1;
    p.squashY = 0.92;
    p.tilt = -0.12;
    p.legs = 0;
    p.flap = wing;
    p.lookX = 0.8;
    return p;
}

Pose PoseOf(int32_t strip, int32_t frame, int32_t frames)
{
    // For motion that runs round: t stops short of 1, so the last frame does not repeat the first.
    // Four frames give 0, 0.25, 0.5 and 0.75, while u below gives 0, 1/3, 2/3 and 1 for motion
    // with a definite end. The test also keeps a single frame from dividing by zero in u.
    const double t = frames > 1 ? static_cast<double>(frame) / frames : 0;
    const double u = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0; // 0 to 1 inclusive
    Pose p;
    switch (strip)
    {
        case kGun:
            // Seated in the gun, then opening up in flight; the wires sit
            // on cell 0 and stand on cell 2.
            if (frame == 0)
                p = Seated();
            else if (frame == 1)
            {
                p.legs = 0.5;
                p.y = 1.2;
                p.wing = 0.7;
            }
            else
            {
                p.flap = 0.45;
                p.crest = 0.5;
                p.y = -0.5;
            }
            break;
        case kHit:
        {
            static const double sx[8] = {1, 1.14, 1.2, 1.1, 0.94, 1.03, 0.99, 1};
            static const double sy[8] = {1, 0.84, 0.78, 0.9, 1.07, 0.97, 1.01, 1};
            // The remainder keeps the index inside the eight-entry tables if a strip is longer.
            p.squashX = sx[frame % 8];
            p.squashY = sy[frame % 8];
            // Moves the body down as it flattens, so it seems to squash against the ground. Frame
            // 2 has a height of 0.78, giving 0.22 * 14, about 3.1 down; frame 4 stretches to 1.07
            // and rises by about 1.
            p.y = (1 - p.squashY) * 14;
            // The order of the tests matters: frames 1 to 3 squint, so the second test leaves only
            // 4 and 5 wide-eyed. Frame 0 and the later frames have open eyes.
            p.eyes = frame >= 1 && frame <= 3  ? Eyes::kSquint
                     : frame <= 5 && frame > 0 ? Eyes::kWide
                                               : Eyes::kOpen;
            p.wing = frame >= 2 && frame <= 4 ? 0.9 : 0.1;
            p.crest = frame >= 3 && frame <= 5 ? 1.0 : 0;
            p.beak = frame == 2 || frame == 3 ? 0.6 : 0;
            break;
        }
        case kFlySmall:
        case kFly:
        {
            static const double wings[4] = {1.05, 0.35, -0.45, 0.35};
            p = Flying(wings[frame % 4]);
            // The body is lifted on the frame where the wing value is lowest, so it bobs against
            // the beat.
            p.y = frame % 4 == 2 ? -1 : 0.5;
            break;
        }
        case kGlide:
            p = Flying(0.55 + 0.08 * Wave(t));
            p.y = 1.2 * Wave(t);
            // The tilt runs a quarter turn ahead of the height, so the bird levels out and leans
            // between its highest and lowest points rather than at them.
            p.tilt = -0.05 + 0.05 * Wave(t + 0.25);
            break;
        case kYawn:
        {
            // Rises from 0 to 1 and falls back to 0, so the strip begins and ends at rest. The
            // eyes shut above 0.7: with five frames, open is 0, 0.71, 1, 0.71 and 0, which closes
            // them on the middle three.
            const double open = std::sin(kPi * u);
            p.lids = 0.5 * open;
            p.eyes = open > 0.7 ? Eyes::kClosed : Eyes::kOpen;
            p.beak = open;
            p.squashY = 1 + 0.08 * open;
            p.squashX = 1 - 0.04 * open;
            p.y = -1.2 * open;
            p.wing = 0.5 * open;
            p.tilt = -0.12 * open;
            break;
        }
        case kCheer:
        {
            // From a crouch to the top of a jump, wings up; played up and down.
            static const double lift[6] = {1.5, 0, -1.5, -3, -4, -4.5};
            p.y = lift[frame % 6];
            p.squashY = frame == 0 ? 0.9 : 1.03;
            p.squashX = frame == 0 ? 1.06 : 0.98;
            p.eyes = Eyes::kHappy;
            // Beak, wings and crest follow the frame number, so they open further as the bird
            // climbs. By frame 5 they are at 0.8, 1.4 and 1.
            p.beak = 0.2 + 0.12 * frame;
            p.flap = frame < 2 ? -1 : 0.3 + 0.22 * frame;
            p.wing = frame == 1 ? 0.8 : 0;
            p.blush = true;
            p.crest = 0.2 * frame;
            break;
        }
        case kWave:
        {
            static const double lifts[6] = {0.2, 0.8, 1.4, 1.8, 1.4, 0.8};
            p.wing = lifts[frame % 6];
            p.tilt = -0.07 * std::sin(2 * kPi * t);
            p.eyes = Eyes::kHappy;
            p.beak = 0.35;
            p.blush = true;
            break;
        }
        case kHappy:
        {
            // Twenty moments of a cheerful bird, picked at random by the wires.
            const int32_t k = frame % 20;
            // The differing divisors and sine steps mix the features so that neighbouring frames
            // look unrelated, yet the result is the same on every run. Frame 5, for instance, has
            // open eyes, a beak at 0.7, a raised crest, a blush and a lift of 2.
            p.eyes = k % 3 == 0 ? Eyes::kHappy : Eyes::kOpen;
            p.lookX = std::sin(k * 1.7) * 0.8;
            p.lookY = std::cos(k * 2.3) * 0.4;
            p.tilt = 0.12 * std::sin(k * 1.3);
            p.beak = k % 4 == 1 ? 0.7 : k % 5 == 2 ? 0.35 : 0;
            p.wing = k % 6 == 3 ? 1.2 : k % 7 == 4 ? 0.6 : 0;
            p.crest = k % 2 ? 0.8 : 0.2;
            p.blush = k % 3 != 1;
            p.y = k % 8 == 5 ? -2 : 0;
            break;
        }
        case kHop:
        {
            static const double lift[8] = {0, 1.5, -1, -3.5, -4.5, -3.2, -0.6, 1};
            p.y = lift[frame % 8];
            p.squashY = frame == 1 || frame == 7 ? 0.9 : frame >= 3 && frame <= 5 ? 1.04 : 1;
            // Width makes up for height, so the body seems to keep its bulk: a height of 0.9 gives
            // a width of 1.1.
            p.squashX = 2 - p.squashY;
            p.wing = frame >= 2 && frame <= 5 ? 0.7 : 0;
            p.legs = frame >= 3 && frame <= 5 ? 0.6 : 1;
            break;
        }
        case kSad:
        {
            const int32_t k = frame % 18;
            p.eyes = Eyes::kSad;
            p.lookX = std::sin(k * 2.1) * 0.6;
            p.lookY = 0.3 + 0.3 * std::cos(k * 1.1);
            p.tilt = 0.08 + 0.05 * std::sin(k * 0.9);
            p.wing = -0.15;
            p.squashY = 0.95;
            p.y = 1;
            p.crest = -0.4;
            // Shows the tear on frames 2, 7, 12 and 17 of the eighteen.
            p.tear = k % 5 == 2;
            p.beak = k % 6 == 4 ? 0.25 : 0;
            p.lids = k % 4 == 3 ? 0.6 : 0.35;
            break;
        }
        case kWalk:
            p.stride = t;
            // The absolute value gives two rises in one stride cycle, at t 0.25 and 0.75, one for
            // each step.
            p.y = -1.2 * std::fabs(Wave(t));
            p.tilt = 0.05 * Wave(t);
            p.lookX = 0.75;
            break;
        case kUpright:
            // Four wingbeats fit into the strip, with flap kept between 0.15 and 0.9. The height
            // below runs a quarter beat ahead.
            p.flap = 0.15 + 0.75 * (0.5 + 0.5 * Wave(t * 4));
            p.legs = 0.35;
            p.tilt = -0.1;
            p.y = -0.8 * Wave(t * 4 + 0.25);
            p.lookX = 0.8;
            break;
        case kRise:
            p.flap = frame == 0 ? -1 : 0.2 * frame;
            p.wing = frame == 0 ? 0.5 : 0;
            // By frame 5 the legs are at 0.35 and the tilt at -0.1, the fixed values of the
            // upright strip, so the one can lead into the other.
            p.legs = 1 - 0.13 * frame;
            p.tilt = -0.02 * frame;
            p.lookX = 0.8;
            break;
        case kSeated:
            p = Seated();
            p.eyes = Eyes::kClosed;
            // Slow breathing: the body grows slightly taller as it narrows, around the seated
            // proportions.
            p.squashY = 0.95 + 0.025 * Wave(t);
            p.squashX = 1.03 - 0.015 * Wave(t);
            p.tilt = 0.04 * Wave(t);
            break;
        case kSitDown:
            p.legs = 1 - u;
            p.y = 2.5 * u;
            p.squashY = 1 - 0.05 * u;
            p.squashX = 1 + 0.03 * u;
            p.lids = u;
            if (frame == frames - 1)
                p.eyes = Eyes::kClosed;
            break;
        case kCrazy:
            // Two stride cycles in one strip. The remainder brings the second back into the range
            // 0 to 1, so t at 0.75 gives 0.5.
            p.stride = std::fmod(t * 2, 1.0);
            p.tilt = 0.28;
            p.y = -1.5 * std::fabs(Wave(t * 2));
            p.eyes = Eyes::kCrazy;
            p.flap = 0.4 + 0.7 * Wave(t * 4);
            p.beak = 0.6 + 0.3 * Wave(t * 3);
            p.crest = 1;
            break;
        default:
            break;
    }
    return p;
}

} // namespace

Picture BirdStrips::Draw(const ListEntry& e)
{
    // A static entry gets a single cell whatever its frame count says.
    const int32_t frames = e.mode == ImageLists::kStatic ? 1 : e.frames;
    Picture picture(e.width, e.height * frames);
    const bool side = e.b == kFly || e.b == kFlySmall || e.b == kGlide;
    // A 46-pixel cell holds the bird at scale 1; the plain 36-pixel
    // picture a little smaller, the flying strips to their cells.
    double scale = e.width / 46.0;
    Vec2 centre{e.width / 2.0, e.height * 21.5 / 46.0};
    if (e.width == 36)
    {
        scale = 0.82;
        centre = {18, 19};
    }
    // Comes after the 36-pixel case so that flying strips keep their own scale and centre even at
    // that width. A cell 46 high gives a scale of 0.95.
    if (side)
    {
        scale = e.height / 46.0 * 0.95;
        centre = {e.width * 0.55, e.height * 0.6};
    }
    for (int32_t f = 0; f < frames; ++f)
    {
        // Drawing into a separate cell lets the same centre serve every frame, and cuts off
        // overhanging parts before they can spill into a neighbouring frame.
        Picture cell(e.width, e.height);
        BirdArt::Draw(cell, e.a, centre, scale, PoseOf(e.b, f, frames));
        picture.Place(cell, 0, f * e.height);
    }
    return picture;
}

} // namespace DataGen
