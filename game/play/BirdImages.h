#pragma once

#include <cstdint>

namespace Vela
{

class MemoryImage;

// The pictures of the birds, from the images the loading bound (null when missing or
// for an index outside the tables).

// The icon of a kind 1..27 (none for 0 and 11).
MemoryImage* KindIcon(int32_t kind);
// The queued picture of a special kind 20..27.
MemoryImage* QueuedKindImage(int32_t kind);
// "bird<colour><suffix>" of colours 0..7, by CGameImages::BirdSuffix.
MemoryImage* ColourPicture(int32_t suffix, int32_t colour);
// The strips of colours 0..8 and the barrels "gun<colour>", by CGameImages::GunSuffix.
MemoryImage* ColourStrip(int32_t suffix, int32_t colour);

} // namespace Vela
