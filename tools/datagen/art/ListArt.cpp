#include "tools/datagen/art/ListArt.h"

#include "tools/datagen/PlaceholderArt.h"
#include "tools/datagen/art/BirdStrips.h"
#include "tools/datagen/art/PictureFile.h"

namespace DataGen
{

bool ListArt::Write(const std::string& base, const ListEntry& e)
{
    switch (e.kind)
    {
        case PictureKind::kBird:
            return PictureFile::WritePng(BirdStrips::Draw(e), base);
        default:
            // Later: the kinds still drawn as stand-ins.
            return PlaceholderArt::WriteListPicture(base + ".png", e);
    }
}

} // namespace DataGen
