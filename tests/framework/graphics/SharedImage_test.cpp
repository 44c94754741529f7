/*
 * Pins down how counted references, the app's table of shared images and the purge work together.
 * Two tests drive SharedImageRef by hand on a record on the stack; the others get their records
 * through GetSharedImage, mostly from an app that makes small images instead of reading files.
 * References raise a record's count, the last release sets a flag on the app, and the purge
 * removes unreferenced records only while that flag is up. Each test declares its app before its
 * references, so they are released while it still exists.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SharedImageRef.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

// Counts image loads instead of reading files.
class LoadCountingApp : public VelaAppBase
{
public:
    int mLoads = 0;
    MemoryImage* GetImage(const std::string& path, bool, bool listed) override
    {
        // Counted before the name is checked, so a failed load counts too; BangNamesAndFailedLoads
        // needs this to see that no second try is made.
        ++mLoads;
        if (path.find("missing") != std::string::npos)
            return nullptr;
        auto* image = new MemoryImage(this, listed);
        image->Create(2, 2);
        return image;
    }
};

// Records whether it was destroyed.
class TrackedImage : public Image
{
public:
    // Points at a variable of the test, which has to outlive the image because the destructor
    // writes through it.
    bool* mDestroyed;
    explicit TrackedImage(bool* destroyed) : mDestroyed(destroyed) {}
    ~TrackedImage() override { *mDestroyed = true; }
};

} // namespace

TEST(SharedImageRef, CountsReferencesAndRaisesTheFlagAtZero)
{
    VelaAppBase app;
    SharedImage record;
    {
        SharedImageRef first(&record);
        SharedImageRef second = first;
        SharedImageRef third;
        third = second;
        third = second; // assigning the same record again keeps the count
        EXPECT_EQ(record.mRefCount, 3);
        // Empties the reference as well as taking the count from 3 to 2, so its later destruction
        // does not count down a second time.
        third.Release();
        EXPECT_EQ(record.mRefCount, 2);
        EXPECT_EQ(third.mSharedImage, nullptr);
        // Two references are left, so the flag must still be down; it rises when the inner scope
        // ends and the count reaches 0.
        EXPECT_FALSE(app.mSharedImagesChanged);
    }
    EXPECT_EQ(record.mRefCount, 0);
    EXPECT_TRUE(app.mSharedImagesChanged);
}

TEST(SharedImageRef, UnsharedImagesAndOwnership)
{
    VelaAppBase app;
    bool destroyed = false;
    auto* image = new TrackedImage(&destroyed);
    SharedImage record;
    {
        SharedImageRef owner(&record);
        owner = static_cast<Image*>(image);
        // Assigning an image releases the record first.
        EXPECT_EQ(record.mRefCount, 0);
        // Going back to the record drops the image pointer without deleting the image, which the
        // reference does not own yet, so the same image can be assigned again below.
        owner = &record;
        EXPECT_EQ(owner.mUnsharedImage, nullptr);
        owner = static_cast<Image*>(image);
        // Builds by hand a state with both pointers filled. Writing mSharedImage directly counts
        // nothing, so the count is raised to 1 to match the release when owner is destroyed.
        owner.mOwnsUnshared = true;
        owner.mSharedImage = &record;
        ++record.mRefCount;

        // A copy shares both pointers but never owns the image.
        {
            SharedImageRef copy(owner);
            EXPECT_EQ(copy.mSharedImage, &record);
            EXPECT_EQ(copy.mUnsharedImage, image);
            EXPECT_FALSE(copy.mOwnsUnshared);
            EXPECT_EQ(record.mRefCount, 2);
        }
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(record.mRefCount, 1);

        // The record's image and the image drawn are different questions.
        SharedImageRef onlyUnshared;
        onlyUnshared = static_cast<Image*>(image);
        EXPECT_EQ(onlyUnshared.GetImage(), nullptr);
        EXPECT_EQ(static_cast<Image*>(onlyUnshared), image);
        // Leaves owner as the only reference to the image at the end of the scope; onlyUnshared,
        // declared later, is destroyed first.
        onlyUnshared.mUnsharedImage = nullptr;
    }
    EXPECT_TRUE(destroyed);
}

TEST(SharedImageTable, NamesIgnoreCaseAndVariantsAreSeparate)
{
    LoadCountingApp app;
    bool isNew = false;
    SharedImageRef a = app.GetSharedImage("images/Ball.png", "", &isNew);
    EXPECT_TRUE(isNew);
    // Differs from the first name only in case, so it finds the same record: the count reaches 2
    // and the number of loads stays at 1.
    SharedImageRef b = app.GetSharedImage("IMAGES/ball.PNG", "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(a.mSharedImage, b.mSharedImage);
    EXPECT_EQ(a.mSharedImage->mRefCount, 2);
    EXPECT_EQ(app.mLoads, 1);
    ASSERT_NE(a.GetImage(), nullptr);

    SharedImageRef tinted = app.GetSharedImage("images/ball.png", "Tinted", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(tinted.mSharedImage, a.mSharedImage);
    EXPECT_EQ(app.mLoads, 2);
    // The key is the pair of name and variant, both in upper case, so code that looks in the map
    // directly has to convert its strings first.
    EXPECT_EQ(app.mSharedImageMap.count({"IMAGES/BALL.PNG", "TINTED"}), 1u);
}

TEST(SharedImageTable, BangNamesAndFailedLoads)
{
    LoadCountingApp app;
    app.mDDInterface = new DDInterface(&app);
    SharedImageRef filled = app.GetSharedImage("!scratch");
    // A name that starts with an exclamation mark gets an image of width 0 without any load.
    EXPECT_EQ(app.mLoads, 0);
    auto* image = dynamic_cast<MemoryImage*>(filled.GetImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 0);

    // A failed load keeps its record and is not retried.
    SharedImageRef missing = app.GetSharedImage("missing.png");
    SharedImageRef again = app.GetSharedImage("MISSING.PNG");
    EXPECT_EQ(missing.GetImage(), nullptr);
    EXPECT_EQ(missing.mSharedImage, again.mSharedImage);
    EXPECT_EQ(app.mLoads, 1);
}

TEST(SharedImageTable, PurgeDeletesUnreferencedImagesOnlyWhenFlagged)
{
    LoadCountingApp app;
    SharedImageRef kept = app.GetSharedImage("kept.png");
    {
        SharedImageRef dropped = app.GetSharedImage("dropped.png");
        EXPECT_EQ(app.mMemoryImageSet.size(), 2u);
    }
    // The last release only raises the flag; the image stays until the purge.
    EXPECT_TRUE(app.mSharedImagesChanged);
    EXPECT_EQ(app.mSharedImageMap.size(), 2u);
    EXPECT_EQ(app.mMemoryImageSet.size(), 2u);

    app.PurgeSharedImages();
    EXPECT_FALSE(app.mSharedImagesChanged);
    EXPECT_EQ(app.mSharedImageMap.size(), 1u);
    EXPECT_EQ(app.mMemoryImageSet.size(), 1u);

    // Without the flag a zero count survives.
    SharedImage* record = kept.mSharedImage;
    // Clearing the pointer and counting down by hand goes round the release that would raise the
    // flag. The count is then 0 with the flag down, and the purge must leave the record in the
    // map.
    kept.mSharedImage = nullptr;
    --record->mRefCount;
    app.PurgeSharedImages();
    EXPECT_EQ(app.mSharedImageMap.size(), 1u);
}

TEST(SharedImageTable, LoadsFilesThroughTheImageLibrary)
{
    TempFolder folder;
    ImageLib::Image file;
    ASSERT_TRUE(file.Create(2, 1));
    file.mBits[0] = 0xff102030;
    // The top byte is alpha, so 0x80 makes this pixel half transparent, which mHasAlpha has to
    // report below.
    file.mBits[1] = 0x80405060;
    ASSERT_TRUE(ImageLib::WritePNGImage(folder / "ball.png", &file));

    VelaAppBase app;
    bool isNew = false;
    SharedImageRef ref = app.GetSharedImage(folder / "ball.png", "", &isNew);
    EXPECT_TRUE(isNew);
    auto* image = dynamic_cast<MemoryImage*>(ref.GetImage());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetBits()[0], 0xff102030u);
    EXPECT_EQ(image->GetBits()[1], 0x80405060u);
    // Shared images are loaded without committing the alpha flags.
    EXPECT_TRUE(image->mAlphaFlagsStale);

    // An image from a direct GetImage call belongs to the caller, hence the unique_ptr; with true
    // as second argument its alpha flags are committed.
    std::unique_ptr<MemoryImage> committed(app.GetImage(folder / "ball.png", true));
    ASSERT_NE(committed, nullptr);
    EXPECT_TRUE(committed->mHasAlpha);
    EXPECT_EQ(app.GetImage(folder / "none.png", true), nullptr);
}
