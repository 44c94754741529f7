/*
 * Builds one constant table of drawing functions per pixel layout and picks the table that fits a
 * locked surface. MakeTable fills the function slots from the per-layout templates; MakeRowTable
 * and MakeRowTable16 start from such a table and overwrite the slots that the processor's row
 * kernels take over. The tables are built during static initialization and not written afterwards,
 * so the lookups hand out plain pointers that the caller must not free. FindSurfaceKernels first
 * asks FindGenericSurfaceKernels whether the surface can be drawn on at all, then prefers a table
 * compiled for its layout.
 */
#include "framework/display/SurfaceKernelTable.h"

#include "framework/display/FixedPixelFormat.h"
#include "framework/display/SurfaceAddKernels.h"
#include "framework/display/SurfaceBlitKernels.h"
#include "framework/display/SurfaceFillKernels.h"
#include "framework/display/SurfaceLineKernels.h"
#include "framework/display/SurfaceRowKernels.h"
#include "framework/display/VariablePixelFormat.h"

namespace Vela
{

namespace
{

using Rgb565 = FixedPixelFormat<uint16_t, 0xF800, 0x7E0, 0x1F>;
using Rgb555 = FixedPixelFormat<uint16_t, 0x7C00, 0x3E0, 0x1F>;
using Rgb888 = FixedPixelFormat<uint32_t, 0xFF0000, 0xFF00, 0xFF>;
using Any16 = VariablePixelFormat<uint16_t>;
using Any32 = VariablePixelFormat<uint32_t>;

using Direct = DirectSourceWords;
using Palette = PaletteSourceWords;

// A blit's kernels for direct and palettized sources.
void SetBlit(SurfaceKernelTable& table, SurfaceBlitKernel kernel, SurfaceBlitFn direct,
             SurfaceBlitFn palette)
{
    // The two slots are not interchangeable: the direct kernel reads mWords[i], the palettized one
    // mWords[mIndices[i]], so a swap would take palette entries for pixels.
    table.mBlit[kernel][0] = direct;
    table.mBlit[kernel][1] = palette;
}

// Gives every fill, line and blit slot a function, for both kinds of source. A new value in one of
// the kernel enums needs its assignment here too, or its slot stays null from the braces below.
template <class Format> SurfaceKernelTable MakeTable(const char* name)
{
    SurfaceKernelTable table{};
    table.mReadsRuns = true;
    table.mName = name;
    // The braces leave 0 here, which would read as a kernel number; -1 is the mark for a blit
    // without a rectangle kernel.
    for (int8_t& rect : table.mRect)
        rect = -1;
    table.mFill[SurfaceShape_Opaque] = &SurfaceFill::Opaque<Format>;
    table.mFill[SurfaceShape_Blend] = &SurfaceFill::Blend<Format>;
    table.mFill[SurfaceShape_Additive] = &SurfaceFill::Additive<Format>;
    table.mLine[SurfaceShape_Opaque] = &SurfaceLine::Opaque<Format>;
    table.mLine[SurfaceShape_Blend] = &SurfaceLine::Blend<Format>;
    table.mLine[SurfaceShape_Additive] = &SurfaceLine::Additive<Format>;
    auto set = [&](SurfaceBlitKernel kernel, SurfaceBlitFn direct, SurfaceBlitFn palette)
    { SetBlit(table, kernel, direct, palette); };
    set(SurfaceBlit_Volatile, &SurfaceBlit::Volatile<Format, Direct>,
        &SurfaceBlit::Volatile<Format, Palette>);
    set(SurfaceBlit_Copy, &SurfaceBlit::Copy<Format, Direct>, &SurfaceBlit::Copy<Format, Palette>);
    set(SurfaceBlit_CopyKeyed, &SurfaceBlit::CopyKeyed<Format, Direct>,
        &SurfaceBlit::CopyKeyed<Format, Palette>);
    set(SurfaceBlit_Runs, &SurfaceBlit::Runs<Format, Direct, false>,
        &SurfaceBlit::Runs<Format, Palette, false>);
    set(SurfaceBlit_RunsColored, &SurfaceBlit::RunsColored<Format, Direct, false>,
        &SurfaceBlit::RunsColored<Format, Palette, false>);
    set(SurfaceBlit_MirrorRuns, &SurfaceBlit::Runs<Format, Direct, true>,
        &SurfaceBlit::Runs<Format, Palette, true>);
    set(SurfaceBlit_MirrorRunsColored, &SurfaceBlit::RunsColored<Format, Direct, true>,
        &SurfaceBlit::RunsColored<Format, Palette, true>);
    set(SurfaceBlit_Add, &SurfaceAdd::White<Format, Direct, false>,
        &SurfaceAdd::White<Format, Palette, false>);
    set(SurfaceBlit_AddColored, &SurfaceAdd::Colored<Format, Direct, false>,
        &SurfaceAdd::Colored<Format, Palette, false>);
    set(SurfaceBlit_MirrorAdd, &SurfaceAdd::White<Format, Direct, true>,
        &SurfaceAdd::White<Format, Palette, true>);
    set(SurfaceBlit_MirrorAddColored, &SurfaceAdd::Colored<Format, Direct, true>,
        &SurfaceAdd::Colored<Format, Palette, true>);
    return table;
}

// The 8-8-8 layout draws through the row kernels of the processor; lines and
// opaque fills and copies keep the per-layout templates, which are plain
// stores already.
SurfaceKernelTable MakeRowTable()
{
    using namespace SurfaceRows;
    // Starting from the full template table keeps the slots not overwritten below valid: the
    // opaque fill, the three lines and SurfaceBlit_Copy.
    SurfaceKernelTable table = MakeTable<Rgb888>("8-8-8 rows");
    table.mReadsRuns = false;
    // The 16-bit layout argument of FillBlend stays at its default, which has no effect because
    // 4-byte pixels take the other branch there.
    table.mFill[SurfaceShape_Blend] = &FillBlend<Rgb888>;
    table.mFill[SurfaceShape_Additive] = &FillAdditive<Rgb888>;
    // Mirrored blits use the same row kernels as the plain ones: with the last argument true, the
    // words are gathered in reverse order before the kernel sees them.
    auto set = [&](SurfaceBlitKernel kernel, SurfaceBlitFn direct, SurfaceBlitFn palette)
    { SetBlit(table, kernel, direct, palette); };
    set(SurfaceBlit_Volatile, &Blit<SurfaceRow_Volatile, Direct>,
        &Blit<SurfaceRow_Volatile, Palette>);
    set(SurfaceBlit_CopyKeyed, &Blit<SurfaceRow_CopyKeyed, Direct>,
        &Blit<SurfaceRow_CopyKeyed, Palette>);
    set(SurfaceBlit_Runs, &Blit<SurfaceRow_Over, Direct>, &Blit<SurfaceRow_Over, Palette>);
    set(SurfaceBlit_RunsColored, &Blit<SurfaceRow_OverColored, Direct>,
        &Blit<SurfaceRow_OverColored, Palette>);
    set(SurfaceBlit_MirrorRuns, &Blit<SurfaceRow_Over, Direct, true>,
        &Blit<SurfaceRow_Over, Palette, true>);
    set(SurfaceBlit_MirrorRunsColored, &Blit<SurfaceRow_OverColored, Direct, true>,
        &Blit<SurfaceRow_OverColored, Palette, true>);
    set(SurfaceBlit_Add, &Blit<SurfaceRow_Add, Direct>, &Blit<SurfaceRow_Add, Palette>);
    set(SurfaceBlit_AddColored, &Blit<SurfaceRow_AddColored, Direct>,
        &Blit<SurfaceRow_AddColored, Palette>);
    set(SurfaceBlit_MirrorAdd, &Blit<SurfaceRow_Add, Direct, true>,
        &Blit<SurfaceRow_Add, Palette, true>);
    set(SurfaceBlit_MirrorAddColored, &Blit<SurfaceRow_AddColored, Direct, true>,
        &Blit<SurfaceRow_AddColored, Palette, true>);
    // These entries must name the same row kernel as the mBlit slots above, since either path may
    // draw a direct source. The mirrored blits stay at -1 because a rectangle kernel reads its
    // source in place, without the reversing step, and SurfaceBlit_Copy stays at -1 because it
    // keeps its template.
    table.mRect[SurfaceBlit_Volatile] = SurfaceRow_Volatile;
    table.mRect[SurfaceBlit_CopyKeyed] = SurfaceRow_CopyKeyed;
    table.mRect[SurfaceBlit_Runs] = SurfaceRow_Over;
    table.mRect[SurfaceBlit_RunsColored] = SurfaceRow_OverColored;
    table.mRect[SurfaceBlit_Add] = SurfaceRow_Add;
    table.mRect[SurfaceBlit_AddColored] = SurfaceRow_AddColored;
    return table;
}

// A blit of a 16-bit layout drawn by one of its row kernels, from both kinds of source.
template <Surface16Layout Layout, Surface16Kernel Row, bool Mirror = false>
void SetBlit16(SurfaceKernelTable& table, SurfaceBlitKernel kernel)
{
    SetBlit(table, kernel, &SurfaceRows::Blit16<Layout, Row, Direct, Mirror>,
            &SurfaceRows::Blit16<Layout, Row, Palette, Mirror>);
}

// The 16-bit layouts draw translucent fills, normal and additive blits through the
// row kernels of the processor; the rest keep the templates.
template <class Format, Surface16Layout Layout> SurfaceKernelTable MakeRowTable16(const char* name)
{
    // The additive fill, the opaque fill, the lines and the volatile, copy and keyed blits stay as
    // MakeTable set them. So does mRect, all -1: the 16-bit row kernels are reached through mBlit.
    SurfaceKernelTable table = MakeTable<Format>(name);
    // Format supplies the masks for the constant part of the blend, Layout selects the kernel that
    // scales the destination, so both must describe the same layout.
    table.mFill[SurfaceShape_Blend] = &SurfaceRows::FillBlend<Format, Layout>;
    SetBlit16<Layout, Surface16_Over>(table, SurfaceBlit_Runs);
    SetBlit16<Layout, Surface16_OverColored>(table, SurfaceBlit_RunsColored);
    SetBlit16<Layout, Surface16_Over, true>(table, SurfaceBlit_MirrorRuns);
    SetBlit16<Layout, Surface16_OverColored, true>(table, SurfaceBlit_MirrorRunsColored);
    SetBlit16<Layout, Surface16_Add>(table, SurfaceBlit_Add);
    SetBlit16<Layout, Surface16_AddColored>(table, SurfaceBlit_AddColored);
    SetBlit16<Layout, Surface16_Add, true>(table, SurfaceBlit_MirrorAdd);
    SetBlit16<Layout, Surface16_AddColored, true>(table, SurfaceBlit_MirrorAddColored);
    return table;
}

// The masks of the first argument and the layout value of the second have to agree; the compiler
// does not check the pair.
const SurfaceKernelTable kRgb565 = MakeRowTable16<Rgb565, Surface16_565>("5-6-5 rows");
const SurfaceKernelTable kRgb555 = MakeRowTable16<Rgb555, Surface16_555>("5-5-5 rows");
const SurfaceKernelTable kRgb888 = MakeRowTable();
const SurfaceKernelTable kAny16 = MakeTable<Any16>("16-bit masks");
const SurfaceKernelTable kAny32 = MakeTable<Any32>("32-bit masks");

// Checks that rows can be addressed as arrays of pixels. With the base address and the pitch both
// multiples of the pixel size, every row starts aligned. At 16 bits and a width of 101, a pitch of
// 204 passes, 203 fails the remainder and 200 is less than the 202 bytes needed. A negative pitch
// is refused, as the width is at least 0.
bool HoldsWholePixels(const SurfaceTarget& target)
{
    // Callers test for 16 or 32 bits first; a depth below 8 would give 0 here and a division by
    // zero below. The width is multiplied in 64 bits so that a huge one cannot overflow and pass.
    const int32_t bytes = target.mBitCount / 8;
    return target.mBits != nullptr && target.mWidth >= 0 && target.mHeight >= 0 &&
           target.mPitch % bytes == 0 && int64_t{target.mPitch} >= int64_t{target.mWidth} * bytes &&
           reinterpret_cast<uintptr_t>(target.mBits) % bytes == 0;
}

} // namespace

const SurfaceKernelTable* FindGenericSurfaceKernels(const SurfaceTarget& target,
                                                    const SurfaceChannels& channels)
{
    // The order of the tests matters: the depth comes first because HoldsWholePixels divides by
    // the pixel size.
    if (target.mBitCount == 16 && Any16::Matches(target, channels) && HoldsWholePixels(target))
        return &kAny16;
    if (target.mBitCount == 32 && Any32::Matches(target, channels) && HoldsWholePixels(target))
        return &kAny32;
    return nullptr;
}

const SurfaceKernelTable* FindSurfaceKernels(const SurfaceTarget& target,
                                             const SurfaceChannels& channels)
{
    // The fixed layouts are tried only after this call succeeds, so the memory checks in
    // HoldsWholePixels cover them as well.
    const SurfaceKernelTable* generic = FindGenericSurfaceKernels(target, channels);
    if (!generic)
        return nullptr;
    if (Rgb565::Matches(target, channels))
        return &kRgb565;
    if (Rgb555::Matches(target, channels))
        return &kRgb555;
    if (Rgb888::Matches(target, channels))
        return &kRgb888;
    // A 16- or 32-bit surface with another channel order or other widths ends up here, drawn with
    // masks read per call.
    return generic;
}

} // namespace Vela
