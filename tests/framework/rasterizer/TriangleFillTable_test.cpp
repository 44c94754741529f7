/*
 * Checks the table of triangle fills once InitTriangleFillers has set it up, and the function that
 * maps a format code to its group of slots. A slot number is a group offset (0, 32, 64 or 96) plus
 * feature bits, and both tests spell out these numbers.
 */
#include "framework/rasterizer/TriangleFillTable.h"
#include "tests/framework/rasterizer/FillTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace Vela::Testing
{
namespace
{

TEST(TriangleFillTable, EverySlotHoldsItsFill)
{
    InitTriangleFillers();
    std::set<TriangleFillFn> distinct;
    for (int32_t slot = 0; slot < kTriangleFillSlots; ++slot)
    {
        const TriangleFillFn fill = TriangleFillTable[slot];
        ASSERT_NE(fill, nullptr) << slot;
        const bool textured = slot & T;
        const bool vertexColor = slot & V;
        EXPECT_EQ(fill == &EmptyTriangleFill, !textured && !vertexColor) << slot;
        // Untextured fills ignore the bilinear and texture-alpha bits.
        if (!textured)
        {
            EXPECT_EQ(fill, TriangleFillTable[slot & ~(A | F)]) << slot;
        }
        // Textured slots vary A, V, C and F, which makes 16 fills; untextured ones need V and vary
        // only C, which adds 2.
        distinct.insert(fill);
    }
    // 18 fills in each of the four formats, and the empty one.
    EXPECT_EQ(distinct.size(), 73u);
    // 64 selects the 565 group, and 16 + 8 + 4 + 1 are T, A, V and F.
    EXPECT_EQ(TriangleFillTable[64 + 16 + 8 + 4 + 1], (&TriFill<FillRgb565, T | A | V | F>));
    EXPECT_EQ(TriangleFillTable[32 + 6], (&TriFill<FillRgb888, V | C>));
    EXPECT_EQ(TriangleFillTable[96 + 31], (&TriFill<FillRgb555, T | A | V | C | F>));
}

TEST(TriangleFillTable, FormatCodesPickTheirGroup)
{
    EXPECT_EQ(TriangleFillGroup(FillFormatCode_Argb8888), 0);
    EXPECT_EQ(TriangleFillGroup(FillFormatCode_Rgb888), 32);
    EXPECT_EQ(TriangleFillGroup(FillFormatCode_Rgb565), 64);
    EXPECT_EQ(TriangleFillGroup(FillFormatCode_Rgb555), 96);
    // Anything else is drawn as 32-bit ARGB.
    EXPECT_EQ(TriangleFillGroup(0x1555), 0);
    EXPECT_EQ(TriangleFillGroup(0), 0);
}

} // namespace
} // namespace Vela::Testing
