/*
 * Checks where the pixels of manifest images end up when a real display is running: in memory, in
 * a palette or in a display surface. Each test loads a manifest with a different mix of ddsurface
 * and nopal and then looks at the fields of the DDImage objects. The display has to be initialised
 * before anything is loaded, which SetUp takes care of. The images are reached through the manager
 * that Load returns, so a test keeps it for as long as it uses them.
 */
#include "framework/graphics/DDImage.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/display/DisplayFixture.h"
#include "tests/framework/resources/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::WritePng;

namespace
{

// Four different colours, all with alpha FF, so a pixel that is lost, swapped or changed shows up
// in the comparison.
constexpr uint32_t kOpaque[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};

// Images of the manifest on a running 32-bit display.
class ResourceSurfaces : public Vela::Test::DisplayFixture
{
protected:
    TempFolder mFolder;

    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
        WritePng(mFolder.Path("opaque.png"), 2, 2, {std::begin(kOpaque), std::end(kOpaque)});
        // The keyed picture has only alpha 00 and FF, which a surface can hold. The soft one
        // differs by a single pixel of alpha 80, and that is enough to keep it in memory.
        WritePng(mFolder.Path("keyed.png"), 2, 2, {0x00000000, 0xFF405060, 0xFF708090, 0});
        WritePng(mFolder.Path("soft.png"), 2, 2, {0x80102030, 0xFF405060, 0xFF708090, 0});
    }

    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. The
    // manager therefore comes back even when reading or loading has failed.
    std::unique_ptr<ResourceManager> Load(const std::string& elements)
    {
        auto manager = std::make_unique<ResourceManager>(mApp.get());
        std::string text = "<ResourceManifest><Resources id=\"G\"><SetDefaults path=\"" +
                           mFolder.Path() + "\"/>\n" + elements + "</Resources></ResourceManifest>";
        EXPECT_TRUE(manager->ReadManifestFile(mFolder.Write("data.xml", text)));
        EXPECT_TRUE(manager->LoadResources("G")) << manager->GetErrorText();
        return manager;
    }
    static DDImage* ImageOf(ResourceManager& manager, const std::string& id)
    {
        // Gives null for another image type. The failure noted below does not stop the test, so
        // callers assert the pointer again before using it.
        auto* image = dynamic_cast<DDImage*>(manager.GetImageThrow(id).GetImage());
        EXPECT_NE(image, nullptr) << id;
        return image;
    }
};

} // namespace

TEST_F(ResourceSurfaces, OpaqueAndKeyedImagesMoveIntoASurface)
{
    // The variant gives "plain" an image of its own. Without it "plain" would share the one made
    // for "opaque", surface included.
    auto manager = Load("<Image id=\"opaque\" path=\"opaque.png\" ddsurface nopal />\n"
                        "<Image id=\"keyed\" path=\"keyed.png\" ddsurface />\n"
                        "<Image id=\"soft\" path=\"soft.png\" ddsurface />\n"
                        "<Image id=\"plain\" path=\"opaque.png\" variant=\"2\" />\n");
    DDImage* opaque = ImageOf(*manager, "opaque");
    ASSERT_NE(opaque, nullptr);
    EXPECT_NE(opaque->mSurface, nullptr);
    EXPECT_TRUE(opaque->mSurfaceHoldsPixels);
    EXPECT_TRUE(opaque->mPurge);
    EXPECT_EQ(opaque->mBits, nullptr); // the surface holds the only copy
    // With no copy in memory, GetBits has to fetch the pixels back from the surface.
    uint32_t* bits = opaque->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4),
              std::vector<uint32_t>(std::begin(kOpaque), std::end(kOpaque)));

    // Palettized first, then the surface took the picture over.
    DDImage* keyed = ImageOf(*manager, "keyed");
    ASSERT_NE(keyed, nullptr);
    EXPECT_NE(keyed->mSurface, nullptr);
    EXPECT_FALSE(keyed->IsPalettized());
    // The flag keeps the wish to be palettized even though the image is not palettized at the
    // moment.
    EXPECT_TRUE(keyed->mPalettize);

    // Translucent pixels are blended from memory: no surface, nothing purged.
    DDImage* soft = ImageOf(*manager, "soft");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->mSurface, nullptr);
    EXPECT_FALSE(soft->mSurfaceHoldsPixels);
    EXPECT_FALSE(soft->mPurge);
    EXPECT_TRUE(soft->IsPalettized());

    DDImage* plain = ImageOf(*manager, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mSurface, nullptr);
    EXPECT_TRUE(plain->IsPalettized());
}

TEST_F(ResourceSurfaces, AnImageThatHasASurfaceIsPalettizedOnlyLater)
{
    // "shared" loads after "opaque" and finds the image made for it.
    auto manager = Load("<Image id=\"opaque\" path=\"opaque.png\" ddsurface nopal />\n"
                        "<Image id=\"shared\" path=\"opaque.png\" />\n");
    // The two records disagree: opaque says nopal, shared does not. As the surface already holds
    // the picture, the second load only sets the flag.
    DDImage* image = ImageOf(*manager, "shared");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageOf(*manager, "opaque"), image);
    EXPECT_NE(image->mSurface, nullptr);
    EXPECT_FALSE(image->IsPalettized());
    EXPECT_TRUE(image->mPalettize);

    // After a display rebuild the flags are applied: palettized, and back in a surface.
    mApp->FreeAllImageNativeCaches();
    // Applying comes after the native caches are freed, so that the surface is made anew from the
    // flags.
    mApp->ApplyAllImageStorageFlags();
    EXPECT_NE(image->mSurface, nullptr);
    // The same four colours must come back, so neither the palette nor the second move to a
    // surface may alter a pixel.
    uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4),
              std::vector<uint32_t>(std::begin(kOpaque), std::end(kOpaque)));
}
