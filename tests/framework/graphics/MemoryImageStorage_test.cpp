/*
 * Checks which form a MemoryImage holds its pixels in and what moves it from one to another: plain
 * words in mBits, a palette with indices, or a native copy for the display, together with the
 * alpha flags and caches derived from them. The tests build images on the fixture's mApp, drive a
 * change and then read the fields directly. The order of the checks matters: GetBits, and so the
 * Pixels helper, brings mBits back and can drop the palette, so the stored form is looked at
 * first. Tests about display forms call UseDisplay before anything else.
 */
#include "tests/framework/graphics/MemoryImageTestSupport.h"

#include <numeric>

using namespace Vela;
using Vela::Testing::ImageTest;

using MemoryImageStorage = ImageTest;

TEST_F(MemoryImageStorage, CreateGivesZeroPixelsWithGuardAndBothFlags)
{
    MemoryImage image(&mApp);
    ASSERT_TRUE(image.Create(3, 2));
    // Create leaves the array unallocated; the zeroed pixels and the guard appear when GetBits
    // first asks for them.
    EXPECT_EQ(image.mBits, nullptr);
    const uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>(6, 0u));
    EXPECT_EQ(bits[6], MemoryImage::kGuardWord);
    // Both flags are set here although zero pixels alone would compute as transparent only, as
    // UpdateAlphaFlagsRules shows.
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
}

TEST_F(MemoryImageStorage, SetBitsCopiesWritesGuardAndComputesFlags)
{
    // The second pixel (alpha 0) accounts for mHasTrans and the third (alpha 0x80) for mHasAlpha;
    // the two opaque ones set neither.
    const std::vector<uint32_t> pixels = {0xff000000, 0x00000000, 0x80ffffff, 0xff123456};
    auto image = MakeImage(2, 2, pixels);
    EXPECT_EQ(Pixels(*image), pixels);
    EXPECT_EQ(image->mBits[4], MemoryImage::kGuardWord);
    EXPECT_TRUE(image->mHasTrans);
    EXPECT_TRUE(image->mHasAlpha);

    // Without the commit flag the flags wait until asked for.
    MemoryImage late(&mApp);
    late.SetBits(pixels.data(), 2, 2, false);
    EXPECT_TRUE(late.mAlphaFlagsStale);
    late.UpdateAlphaFlags();
    EXPECT_TRUE(late.mHasTrans && late.mHasAlpha);
}

TEST_F(MemoryImageStorage, AdoptedPixelsBecomeTheImagesOwnWithoutACopy)
{
    // Five words for four pixels: the image writes its guard after the last pixel, so an adopted
    // array must hold width x height + 1 words. The 7 is there to be overwritten.
    uint32_t* pixels = new uint32_t[5]{0xff000000, 0x00000000, 0x80ffffff, 0xff123456, 7};
    MemoryImage image(&mApp);
    ASSERT_TRUE(image.AdoptBits(pixels, 2, 2));
    EXPECT_EQ(image.mBits, pixels);
    EXPECT_EQ(pixels[4], MemoryImage::kGuardWord);
    EXPECT_TRUE(image.mHasTrans && image.mHasAlpha);

    // A refused size frees the array and keeps the picture.
    EXPECT_FALSE(image.AdoptBits(new uint32_t[2], -1, 1));
    // A null array is refused at a valid size too, again without touching the earlier picture.
    EXPECT_FALSE(image.AdoptBits(nullptr, 1, 1));
    EXPECT_EQ(image.mBits, pixels);
    EXPECT_EQ(image.GetWidth(), 2);
}

TEST_F(MemoryImageStorage, RefusesSizesOutsideLimitsAndKeepsThePicture)
{
    const std::vector<uint32_t> pixels = {0xff010203};
    auto image = MakeImage(1, 1, pixels);
    struct Case
    {
        int32_t width, height;
    };
    // 16385 is one past the largest side. The last two pairs catch a check made on the product
    // alone: 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, and INT32_MAX squared wraps to 1.
    for (const Case& c : {Case{-1, 4}, Case{4, -1}, Case{16385, 1}, Case{1, 16385},
                          Case{-65536, -65536}, Case{INT32_MAX, INT32_MAX}})
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_FALSE(image->Create(c.width, c.height));
        // The null pointer is not what gets this refused: the same call with 16384 x 1 succeeds
        // below.
        EXPECT_FALSE(image->SetBits(nullptr, c.width, c.height));
        EXPECT_EQ(image->GetWidth(), 1);
        EXPECT_EQ(Pixels(*image), pixels);
    }
    // The largest accepted row and an empty image are fine.
    EXPECT_TRUE(image->SetBits(nullptr, 16384, 1));
    EXPECT_EQ(image->GetBits()[16384], MemoryImage::kGuardWord);
    EXPECT_TRUE(image->Create(0, 0));
    // An image of no pixels still has an array of one word, the guard, so the pointer is not null.
    ASSERT_NE(image->GetBits(), nullptr);
    EXPECT_EQ(image->GetBits()[0], MemoryImage::kGuardWord);
}

TEST_F(MemoryImageStorage, UpdateAlphaFlagsRules)
{
    struct Case
    {
        std::vector<uint32_t> pixels;
        bool hasTrans, hasAlpha;
    };
    // Alpha 0 sets mHasTrans, 1 to 254 set mHasAlpha and 255 sets neither. The third row holds
    // both ends of the partial range, 0xfe and 0x01; the white in 0x00ffffff shows that colour
    // plays no part.
    const Case cases[] = {
        {{0xff000000, 0xffffffff}, false, false},
        {{0xff000000, 0x00ffffff}, true, false},
        {{0xfe000000, 0x01ffffff}, false, true},
        {{0x00000000, 0x7f000000}, true, true},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(static_cast<int32_t>(c.pixels.size()), 1, c.pixels);
        EXPECT_EQ(image->mHasTrans, c.hasTrans);
        EXPECT_EQ(image->mHasAlpha, c.hasAlpha);
        // The palettized form answers the same from its palette.
        ASSERT_TRUE(image->Palettize());
        // MakeImage has already computed the flags, so they are marked stale to have them worked
        // out again from the palette.
        image->mAlphaFlagsStale = true;
        image->UpdateAlphaFlags();
        EXPECT_EQ(image->mHasAlpha, c.hasAlpha);
    }

    // No pixels in any form: transparent, not partial.
    MemoryImage empty(&mApp);
    // Start from the opposite value, so that the false below must come from the update.
    empty.mHasAlpha = true;
    empty.mAlphaFlagsStale = true;
    empty.UpdateAlphaFlags();
    EXPECT_TRUE(empty.mHasTrans);
    EXPECT_FALSE(empty.mHasAlpha);
    EXPECT_FALSE(empty.mAlphaFlagsStale);
}

TEST_F(MemoryImageStorage, ForcedFlagsSurviveDrawing)
{
    // These pixels would compute as both transparent and partial, and a fill of alpha 100 does not
    // make them opaque. Two false flags can therefore come only from the forced setting.
    auto image = MakeImage(2, 1, {0x00000000, 0x80000000});
    image->SetForcedAlphaFlags(false, false);
    image->FillRect(Rect(0, 0, 2, 1), Color(1, 2, 3, 100), DrawMode_Normal);
    image->UpdateAlphaFlags();
    EXPECT_FALSE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
}

TEST_F(MemoryImageStorage, NoteBitsChangedDropsSoftwareCachesAndCounts)
{
    UseDisplay(32, 0xff0000, 0xff00, 0xff);
    auto image = MakeImage(2, 1, {0xff000000, 0x80ffffff});
    ASSERT_NE(image->GetRLAlphaData(), nullptr);
    ASSERT_NE(image->GetRLAdditiveData(mApp.mDDInterface), nullptr);
    // The native copy is not asked for by name; it is there as a result of the two requests above.
    ASSERT_NE(image->mNativeAlpha, nullptr);
    // Read after the caches are built, so that the step of one belongs to NoteBitsChanged alone.
    const int32_t count = image->mChangeCount;
    image->NoteBitsChanged();
    EXPECT_EQ(image->mChangeCount, count + 1);
    EXPECT_TRUE(image->mAlphaFlagsStale);
    EXPECT_EQ(image->mNativeAlpha, nullptr);
    EXPECT_EQ(image->mRLAlpha, nullptr);
    EXPECT_EQ(image->mRLAdditive, nullptr);
}

TEST_F(MemoryImageStorage, PalettizeUpToExactly256Colours)
{
    std::vector<uint32_t> pixels(256);
    // 256 opaque colours, 0xff000000 to 0xff0000ff, in rising order, so colour i lands at palette
    // entry i. That fills the indices 0 to 255 completely.
    std::iota(pixels.begin(), pixels.end(), 0xff000000u);
    // Repeat a few colours so that lookups of known colours are exercised too.
    pixels.insert(pixels.end(), {0xff000005, 0xff0000ff, 0xff000000});
    auto image = MakeImage(static_cast<int32_t>(pixels.size()), 1, pixels);
    ASSERT_TRUE(image->Palettize());
    EXPECT_TRUE(image->mPalettize);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->mColorIndices[0], 0);
    EXPECT_EQ(image->mColorIndices[256], 5);
    EXPECT_EQ(image->mColorIndices[257], 255);
    EXPECT_EQ(image->mColorTable[255], 0xff0000ffu);
    // The pixels come back unchanged and the palettized form goes away.
    EXPECT_EQ(Pixels(*image), pixels);
    EXPECT_EQ(image->mColorTable, nullptr);
    // mPalettize outlives the palette: it records the wish, from which ApplyAllImageStorageFlags
    // can palettize again later.
    EXPECT_TRUE(image->mPalettize);
}

TEST_F(MemoryImageStorage, PalettizeFailsOn257ColoursAndKeepsPixels)
{
    std::vector<uint32_t> pixels(257);
    // Descending values so that every colour goes to the front of the sorted list.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xff000000u + 1000 - static_cast<uint32_t>(i);
    auto image = MakeImage(257, 1, pixels);
    const uint32_t* before = image->mBits;
    // Set beforehand to show that a failed attempt clears the wish; otherwise each later pass over
    // the storage flags would ask for it again.
    image->mPalettize = true;
    EXPECT_FALSE(image->Palettize());
    EXPECT_FALSE(image->mPalettize);
    EXPECT_EQ(image->mColorTable, nullptr);
    EXPECT_EQ(image->mColorIndices, nullptr);
    // The same address, not just equal pixels: failure leaves the original array in place.
    EXPECT_EQ(image->mBits, before);
    EXPECT_EQ(Pixels(*image), pixels);
}

TEST_F(MemoryImageStorage, DrawingUndoesPalettizingAndStorageFlagsRedoIt)
{
    auto image = MakeImage(2, 2, {0xff0000ff, 0xff0000ff, 0xff00ff00, 0x00000000});
    ASSERT_TRUE(image->Palettize());
    // Drawing needs plain pixels, so the fill first expands the palette. Pixel 0 then becomes a
    // colour the old palette did not hold.
    image->FillRect(Rect(0, 0, 1, 1), Color(255, 0, 0), DrawMode_Normal);
    EXPECT_EQ(image->mColorTable, nullptr);
    EXPECT_EQ(Pixels(*image),
              (std::vector<uint32_t>{0xffff0000, 0xff0000ff, 0xff00ff00, 0x00000000}));
    mApp.ApplyAllImageStorageFlags();
    EXPECT_NE(image->mColorTable, nullptr);
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(Pixels(*image),
              (std::vector<uint32_t>{0xffff0000, 0xff0000ff, 0xff00ff00, 0x00000000}));
}

TEST_F(MemoryImageStorage, CreateAfterPalettizeStartsFromZeroPixels)
{
    auto image = MakeImage(2, 1, {0xff0000ff, 0xff00ff00});
    ASSERT_TRUE(image->Palettize());
    // The old palette has to go with the old size. Create leaves mBits null, and a palette still
    // present would be taken as the source of the pixels by the next GetBits.
    ASSERT_TRUE(image->Create(4, 4));
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(16, 0u));
}

TEST_F(MemoryImageStorage, PurgeIn2DKeepsTheNativeCopyAndRestoresFromIt)
{
    UseDisplay(16, 0xf800, 0x7e0, 0x1f);
    auto image = MakeImage(2, 1, {0xffffffff, 0xff000000});
    image->PurgeBits();
    EXPECT_TRUE(image->mPurge);
    EXPECT_EQ(image->mBits, nullptr);
    ASSERT_NE(image->mNativeAlpha, nullptr);
    // White in 5-6-5 is 0xffff, kept in the low half of the word with the alpha in the top byte.
    // Going back, red and blue 0x1f << 3 give 0xf8 and green 0x3f << 2 gives 0xfc.
    EXPECT_EQ(image->mNativeAlpha[0], 0xff00ffffu);
    // Back through the 5-6-5 layout: the low bits are gone.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xfff8fcf8, 0xff000000}));
    // The native copy still matches the restored pixels word for word, so it stays, unlike that of
    // a palettized image.
    EXPECT_NE(image->mNativeAlpha, nullptr);
}

TEST_F(MemoryImageStorage, PurgeKeepsPixelsWhenNoDerivedFormCanBeKept)
{
    // No display: nothing to keep the picture in.
    auto image = MakeImage(1, 1, {0xff102030});
    image->PurgeBits();
    // The flag is set even though nothing was released, so the request is remembered.
    EXPECT_TRUE(image->mPurge);
    EXPECT_NE(image->mBits, nullptr);

    // 3D without a texture keeps the pixels too.
    UseDisplay(32, 0xff0000, 0xff00, 0xff);
    // In 3D the form to keep would be a texture, and this image has none.
    mApp.mDDInterface->mIs3D = true;
    image->PurgeBits();
    EXPECT_NE(image->mBits, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xff102030}));
}

TEST_F(MemoryImageStorage, PurgedPalettizedImageKeepsPaletteAndNativeCopy)
{
    UseDisplay(32, 0xff0000, 0xff00, 0xff);
    auto image = MakeImage(3, 1, {0x80402010, 0xff0000ff, 0x80402010});
    ASSERT_TRUE(image->Palettize());
    image->PurgeBits();
    EXPECT_NE(image->mColorTable, nullptr);
    ASSERT_NE(image->mNativeAlpha, nullptr);
    // The native copy has the palette's layout: one word per entry.
    EXPECT_EQ(image->mNativeAlpha[1], 0xff0000ffu);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x80402010, 0xff0000ff, 0x80402010}));
    // With the palette expanded, a copy holding one word per palette entry no longer fits an image
    // of one word per pixel, so it is dropped.
    EXPECT_EQ(image->mNativeAlpha, nullptr);
}

TEST_F(MemoryImageStorage, FreeingCachesKeepsThePicture)
{
    UseDisplay(32, 0xff0000, 0xff00, 0xff);
    auto image = MakeImage(2, 1, {0xff112233, 0x00000000});
    image->PurgeBits();
    // From here the native copy is what holds the picture, so freeing it is right only if mBits is
    // back by then.
    ASSERT_EQ(image->mBits, nullptr);
    image->GetRLAlphaData();
    mApp.FreeAllImageNativeCaches();
    EXPECT_EQ(image->mNativeAlpha, nullptr);
    EXPECT_NE(image->mRLAlpha, nullptr);
    EXPECT_NE(image->mBits, nullptr);
    // This call drops the caches that FreeAllImageNativeCaches left alone, again without losing
    // pixels.
    mApp.FreeAllImageCaches();
    EXPECT_EQ(image->mRLAlpha, nullptr);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xff112233, 0x00000000}));
}

TEST_F(MemoryImageStorage, CopyConstructorCopiesEveryFormAndFlag)
{
    UseDisplay(32, 0xff0000, 0xff00, 0xff);
    auto source = MakeImage(2, 2, {0xff000000, 0x00000000, 0x80ffffff, 0xff123456});
    // The hints, the volatile flag and mNumCols get values of their own here, so that a field the
    // copy constructor forgot would show.
    source->mTextureHints = 8;
    source->SetVolatile(true);
    source->GetRLAlphaData();
    source->GetRLAdditiveData(mApp.mDDInterface);
    source->mNumCols = 2;

    MemoryImage copy(*source);
    EXPECT_EQ(copy.mApp, &mApp);
    EXPECT_EQ(mApp.mMemoryImageSet.count(&copy), 1u);
    // The texture stays with the source, while the hints for making one are copied.
    EXPECT_EQ(copy.mTextureData, nullptr);
    EXPECT_EQ(copy.mTextureHints, 8u);
    EXPECT_TRUE(copy.mVolatile && copy.mHasTrans && copy.mHasAlpha);
    EXPECT_EQ(copy.mChangeCount, source->mChangeCount);
    EXPECT_EQ(copy.mNumCols, 2);
    // The copy needs an array of its own: with a shared one, a change to either image would show
    // in both, and both would free it.
    ASSERT_NE(copy.mBits, source->mBits);
    EXPECT_EQ(copy.mBits[4], MemoryImage::kGuardWord);
    ASSERT_NE(copy.mRLAlpha, nullptr);
    ASSERT_NE(copy.mRLAdditive, nullptr);
    ASSERT_NE(copy.mNativeAlpha, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(copy.mRLAlpha[i], source->mRLAlpha[i]);
        EXPECT_EQ(copy.mRLAdditive[i], source->mRLAdditive[i]);
        EXPECT_EQ(copy.mNativeAlpha[i], source->mNativeAlpha[i]);
    }
    EXPECT_EQ(Pixels(copy), Pixels(*source));
}

TEST_F(MemoryImageStorage, CopyOfPurgedOrPalettizedImage)
{
    UseDisplay(32, 0xff0000, 0xff00, 0xff);
    auto purged = MakeImage(2, 1, {0xff112233, 0xff445566});
    purged->PurgeBits();
    // Copying must read the source's pixels without undoing its purge, which is why the source's
    // mBits is checked before anything calls GetBits on it.
    MemoryImage purgedCopy(*purged);
    // The source stays purged; the copy holds the pixels.
    EXPECT_EQ(purged->mBits, nullptr);
    EXPECT_EQ(Pixels(purgedCopy), (std::vector<uint32_t>{0xff112233, 0xff445566}));

    auto palettized = MakeImage(2, 1, {0xff112233, 0xff445566});
    ASSERT_TRUE(palettized->Palettize());
    MemoryImage palettizedCopy(*palettized);
    // A palettized source gives a palettized copy with its own table; the pixels are not expanded
    // on the way.
    EXPECT_EQ(palettizedCopy.mBits, nullptr);
    ASSERT_NE(palettizedCopy.mColorTable, nullptr);
    EXPECT_NE(palettizedCopy.mColorTable, palettized->mColorTable);
    EXPECT_EQ(Pixels(palettizedCopy), (std::vector<uint32_t>{0xff112233, 0xff445566}));
}

TEST_F(MemoryImageStorage, ImagesRegisterWithTheirApplication)
{
    {
        // The inner scope destroys both images before the set is checked again, which shows that
        // the destructor takes them out.
        MemoryImage image(&mApp);
        EXPECT_EQ(mApp.mMemoryImageSet.count(&image), 1u);
        // The default constructor takes the global application.
        MemoryImage global;
        EXPECT_EQ(global.mApp, &mApp);
        EXPECT_EQ(mApp.mMemoryImageSet.size(), 2u);
    }
    EXPECT_TRUE(mApp.mMemoryImageSet.empty());

    // Without an application an image still works.
    MemoryImage alone(nullptr);
    alone.Create(2, 1);
    alone.FillRect(Rect(0, 0, 2, 1), Color(10, 20, 30), DrawMode_Normal);
    // With no application there is no display to convert for, so the purge must leave the filled
    // pixels where they are.
    alone.PurgeBits();
    EXPECT_EQ(Pixels(alone), (std::vector<uint32_t>{0xff0a141e, 0xff0a141e}));
}
