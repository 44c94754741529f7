#include "tests/platform/d3d/DeviceFixture.h"

namespace Platform::Testing
{
namespace
{

class DeviceSamplingTest : public DeviceFixture
{
protected:
    void SetStage(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
    {
        ASSERT_EQ(mDevice->SetTextureStageState(stage, state, value), D3D_OK);
    }

    std::vector<uint32_t> Row(int32_t y, int32_t count)
    {
        std::vector<uint32_t> row;
        for (int32_t x = 0; x < count; ++x)
            row.push_back(Pixel(x, y) & 0xFF);
        return row;
    }

    // A vertex with two coordinate sets.
    struct DualVertex
    {
        float x, y, z, rhw;
        DWORD color;
        float u1, v1, u2, v2;
    };

    // Stage 0 selects one texel of 0x400000; stage 1 adds the texels given,
    // read through the second coordinate set.
    void UseTwoStages(int32_t width, int32_t height, const std::vector<uint32_t>& texels)
    {
        mFirst = MakeTexture(kTexture8888, 1, 1, {0xFF400000});
        mSecond = MakeTexture(kTexture8888, width, height, texels);
        ASSERT_EQ(mDevice->SetTexture(0, mFirst), D3D_OK);
        ASSERT_EQ(mDevice->SetTexture(1, mSecond), D3D_OK);
        SetStage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetStage(1, D3DTSS_COLOROP, D3DTOP_ADD);
        SetStage(1, D3DTSS_TEXCOORDINDEX, 1);
    }

    HRESULT DrawDual(D3DPRIMITIVETYPE type, DualVertex* vertices, DWORD count)
    {
        EXPECT_EQ(mDevice->BeginScene(), D3D_OK);
        const HRESULT result = mDevice->DrawPrimitive(
            type, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2, vertices, count, 0);
        EXPECT_EQ(mDevice->EndScene(), D3D_OK);
        return result;
    }

    void TearDown() override
    {
        Release(mFirst);
        Release(mSecond);
        DeviceFixture::TearDown();
    }

    IDirectDrawSurface7* mFirst = nullptr;
    IDirectDrawSurface7* mSecond = nullptr;
};

TEST_F(DeviceSamplingTest, FiltersAndAddressModesPickTheTexelsAroundEachPixelCentre)
{
    // Two texels, black and white, across quads of 4 and of 1 pixel.
    struct Case
    {
        DWORD mag;
        DWORD min;
        DWORD address;
        float width;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {D3DTFG_POINT, D3DTFN_POINT, D3DTADDRESS_CLAMP, 4, {0, 0, 255, 255}},
        {D3DTFG_LINEAR, D3DTFN_LINEAR, D3DTADDRESS_CLAMP, 4, {0, 64, 191, 255}},
        {D3DTFG_LINEAR, D3DTFN_LINEAR, D3DTADDRESS_WRAP, 4, {64, 64, 191, 191}},
        // Magnified: the magnification filter counts.
        {D3DTFG_LINEAR, D3DTFN_POINT, D3DTADDRESS_CLAMP, 4, {0, 64, 191, 255}},
        // One pixel over two texels is minified: the pixel centre lies on
        // the texels' border, which point sampling gives to the second.
        {D3DTFG_LINEAR, D3DTFN_POINT, D3DTADDRESS_CLAMP, 1, {255}},
        {D3DTFG_POINT, D3DTFN_LINEAR, D3DTADDRESS_CLAMP, 1, {128}},
    };
    for (const Case& c : cases)
    {
        MakeDevice();
        IDirectDrawSurface7* texture = MakeTexture(kTexture8888, 2, 1, {0xFF000000, 0xFFFFFFFF});
        ASSERT_EQ(mDevice->SetTexture(0, texture), D3D_OK);
        SetStage(0, D3DTSS_MAGFILTER, c.mag);
        SetStage(0, D3DTSS_MINFILTER, c.min);
        SetStage(0, D3DTSS_ADDRESS, c.address);
        ASSERT_EQ(DrawQuad(0, 0, c.width, 1), D3D_OK);
        EXPECT_EQ(Row(0, static_cast<int32_t>(c.width)), c.expected)
            << c.mag << " " << c.min << " " << c.address;
        texture->Release();
    }
}

TEST_F(DeviceSamplingTest, StageOperationsCombineTexelAndVertexColour)
{
    struct Case
    {
        DWORD op;
        DWORD arg1;
        DWORD arg2;
        uint32_t expected;
    };
    // Texel 0xFF8040 over vertex colour 0x808080.
    const Case cases[] = {
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x804020},
        {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFF8040},
        {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, 0x808080},
        {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFC0},
        {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x808080},
    };
    for (const Case& c : cases)
    {
        MakeDevice();
        IDirectDrawSurface7* texture = MakeTexture(kTexture8888, 1, 1, {0xFFFF8040});
        ASSERT_EQ(mDevice->SetTexture(0, texture), D3D_OK);
        SetStage(0, D3DTSS_COLOROP, c.op);
        SetStage(0, D3DTSS_COLORARG1, c.arg1);
        SetStage(0, D3DTSS_COLORARG2, c.arg2);
        ASSERT_EQ(DrawQuad(0, 0, 2, 2, 0xFF808080), D3D_OK);
        EXPECT_EQ(Pixel(1, 1), c.expected) << c.op;
        texture->Release();
    }
}

TEST_F(DeviceSamplingTest, VertexColoursBlendAcrossTheTriangle)
{
    MakeDevice();
    // Red at the left edge, blue at the right: the middle mixes both.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP,
                   {Vertex(-0.5f, -0.5f, 0xFFFF0000), Vertex(-0.5f, 1.5f, 0xFFFF0000),
                    Vertex(15.5f, -0.5f, 0xFF0000FF), Vertex(15.5f, 1.5f, 0xFF0000FF)}),
              D3D_OK);
    const uint32_t left = Pixel(0, 0);
    const uint32_t middle = Pixel(8, 0);
    const uint32_t right = Pixel(15, 0);
    EXPECT_GT(left >> 16, 240u);
    EXPECT_LT(right >> 16, 16u);
    EXPECT_NEAR(static_cast<double>(middle >> 16), 120.0, 8.0);
    EXPECT_NEAR(static_cast<double>(middle & 0xFF), 135.0, 8.0);
}

TEST_F(DeviceSamplingTest, SecondStageReadsItsOwnCoordinateSet)
{
    MakeDevice();
    UseTwoStages(2, 1, {0xFF000040, 0xFF000080});
    // The first set stays on the first texel; the second runs across both.
    DualVertex strip[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0, 0},
                           {-0.5f, 0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0, 1},
                           {3.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1, 0},
                           {3.5f, 0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1, 1}};
    ASSERT_EQ(DrawDual(D3DPT_TRIANGLESTRIP, strip, 4), D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0x400040u);
    EXPECT_EQ(Pixel(1, 0), 0x400040u);
    EXPECT_EQ(Pixel(2, 0), 0x400080u);
    EXPECT_EQ(Pixel(3, 0), 0x400080u);
}

// Stage 1 samples under each pixel of a triangle's rows and of a line's,
// its second coordinate set running down the rows.
TEST_F(DeviceSamplingTest, SecondStageSamplesUnderEachPixelDownTrianglesAndLines)
{
    MakeDevice();
    UseTwoStages(1, 2, {0xFF000040, 0xFF000080});
    // A quad over columns 2 .. 3 and rows 4 .. 7, and a line down column 9
    // over rows 4 .. 7.
    DualVertex strip[4] = {{1.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0, 0},
                           {1.5f, 7.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0, 1},
                           {3.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1, 0},
                           {3.5f, 7.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1, 1}};
    DualVertex line[2] = {{9, 4, 0, 1, 0xFFFFFFFF, 0, 0, 0, 0},
                          {9, 8, 0, 1, 0xFFFFFFFF, 0, 0, 0, 1}};
    ASSERT_EQ(DrawDual(D3DPT_TRIANGLESTRIP, strip, 4), D3D_OK);
    ASSERT_EQ(DrawDual(D3DPT_LINELIST, line, 2), D3D_OK);
    for (int32_t y = 4; y < 8; ++y)
    {
        const uint32_t expected = y < 6 ? 0x400040u : 0x400080u;
        EXPECT_EQ(Pixel(2, y), expected) << y;
        EXPECT_EQ(Pixel(3, y), expected) << y;
        EXPECT_EQ(Pixel(9, y), expected) << y;
    }
    EXPECT_EQ(Pixel(9, 8), 0u);
}

} // namespace
} // namespace Platform::Testing
