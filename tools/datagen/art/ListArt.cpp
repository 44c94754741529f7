/*
 * Turns one image list entry into a picture file. The entry's kind selects the drawing function,
 * which returns a finished Picture by value, and that picture goes straight to the file writer
 * together with the base path. Nothing is kept between calls, so entries can be written in any
 * order. A new kind needs a case in the switch here as well as its drawing function.
 */
#include "tools/datagen/art/ListArt.h"

#include "tools/datagen/art/BirdStrips.h"
#include "tools/datagen/art/EffectArt.h"
#include "tools/datagen/art/InterfaceArt.h"
#include "tools/datagen/art/MapArt.h"
#include "tools/datagen/art/PictureFile.h"
#include "tools/datagen/art/BonusArt.h"

namespace DataGen
{

namespace
{

// Picks the drawing function by kind alone; the whole entry is handed on, so size, cell layout and
// variant are read by that function. The switch has no default, which lets a compiler warn when a
// new kind has no case.
Picture Draw(const ListEntry& e)
{
    switch (e.kind)
    {
        case PictureKind::kSign:
            return InterfaceArt::Sign(e);
        case PictureKind::kBoard:
            return InterfaceArt::Board(e);
        case PictureKind::kButton:
            return InterfaceArt::Button(e);
        case PictureKind::kModeButton:
            return InterfaceArt::ModeButton(e);
        case PictureKind::kToggle:
            return InterfaceArt::Toggle(e);
        case PictureKind::kSliderTrack:
            return InterfaceArt::SliderTrack(e);
        case PictureKind::kSliderKnob:
            return InterfaceArt::SliderKnob(e);
        case PictureKind::kArrow:
            return InterfaceArt::Arrow(e);
        case PictureKind::kLineBar:
            return InterfaceArt::LineBar(e);
        case PictureKind::kBird:
            return BirdStrips::Draw(e);
        case PictureKind::kIcon:
            return BonusArt::Icon(e);
        case PictureKind::kCoin:
            return BonusArt::Coin(e);
        case PictureKind::kDiamond:
            return BonusArt::Diamond(e);
        case PictureKind::kParticle:
            return EffectArt::Particle(e);
        case PictureKind::kGunPart:
            return EffectArt::GunPart(e);
        case PictureKind::kCursor:
            return InterfaceArt::Cursor(e);
        case PictureKind::kWater:
            return MapArt::Water(e);
        case PictureKind::kIsland:
            return MapArt::Island(e);
        case PictureKind::kMapPicture:
            return MapArt::MapPicture(e);
        case PictureKind::kMapSpots:
            return MapArt::MapSpots(e);
        case PictureKind::kCloud:
            return MapArt::Cloud(e);
        case PictureKind::kHudPanel:
            return InterfaceArt::HudPanel(e);
        case PictureKind::kHudBar:
            return InterfaceArt::HudBar(e);
        case PictureKind::kWatcher:
            return EffectArt::Watcher(e);
        case PictureKind::kDeflector:
            return EffectArt::Deflector(e);
        case PictureKind::kTip:
            return MapArt::Tip(e);
        case PictureKind::kDecor:
            return MapArt::Decor(e);
        case PictureKind::kIllustration:
            return MapArt::Illustration(e);
        // Leaves the switch instead of returning, so this kind ends at the plain picture below.
        case PictureKind::kNone:
            break;
    }
    // Also reached by a value outside the enumeration: the entry gets a picture of its own size
    // with nothing drawn on it.
    return Picture(e.width, e.height);
}

} // namespace

// The result is that of the file writer; drawing itself reports no failure.
bool ListArt::Write(const std::string& base, const ListEntry& e)
{
    return PictureFile::WriteSmallest(Draw(e), base);
}

} // namespace DataGen
