/*
 * Tests the image list: it is saved as a file, loaded by name, animated and drawn, with an
 * application that makes small coloured images instead of reading them. Entries naming the same
 * file share one image, which the list owns and deletes once. The frame count of an entry cuts its
 * image into rows, animation moves a frame index by the screen's update count, and drawing paints
 * that row if the entry is visible. The colour of a drawn pixel therefore tells which frame was
 * shown.
 */
#include "game/shell/CEngineImageBase.h"

#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/DataFields.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

constexpr uint32_t kFrameColors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

// Counts deletions, so that a shared image deleted twice or not at all shows in the number. The
// count is static and is reset for each test.
class CountedImage : public MemoryImage
{
public:
    static int sDeleted;
    using MemoryImage::MemoryImage;
    ~CountedImage() override { ++sDeleted; }
};
int CountedImage::sDeleted = 0;

// Hands out 2 x 6 images of three 2 x 2 frames (red, green, blue) and notes each load.
class LoaderApp : public VelaAppBase
{
public:
    std::vector<std::string> mLoads;

    MemoryImage* GetImage(const std::string& path, bool, bool listed) override
    {
        // Noted before the outcome is known, so failed loads appear in the list as well.
        mLoads.push_back(path);
        if (path.find("missing") != std::string::npos)
            return nullptr;
        auto* image = new CountedImage(this, listed);
        image->Create(2, 6);
        uint32_t* bits = image->GetBits();
        // The image is two pixels wide, so four pixels in a row of the buffer fill one 2 x 2
        // frame: pixels 4 to 7 are frame 1, green.
        for (int32_t i = 0; i < 12; ++i)
            bits[i] = kFrameColors[i / 4];
        // The pixels were written straight into the buffer, so the image has to be told about it.
        image->NoteBitsChanged();
        return image;
    }
};

// Describes a 2 x 2 image at (3, 4); the defaults give a single still frame.
CImageListEntry Entry(const std::string& name, const std::string& file,
                      int32_t mode = CImageListEntry::kStatic, int32_t frames = 1,
                      int32_t delay = 1)
{
    CImageListEntry entry;
    SetFieldText(entry.mName, sizeof(entry.mName), name.c_str());
    SetFieldText(entry.mImageFile, sizeof(entry.mImageFile), file.c_str());
    entry.mMode = mode;
    entry.mX = 3;
    entry.mWidth = 2;
    entry.mY = 4;
    entry.mHeight = 2;
    entry.mFrameCount = frames;
    entry.mFrameDelay = delay;
    return entry;
}

class EngineImageBaseTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    LoaderApp mApp;
    std::unique_ptr<CEngineResource> mResource;
    std::unique_ptr<CEngineImageBase> mList;
    Widget mScreen;

    EngineImageBaseTest()
    {
        CountedImage::sDeleted = 0;
        // The list files are looked for beside the resource file, so both belong in the same
        // folder.
        mResource = std::make_unique<CEngineResource>(mFolder.Path("birds.qxm").c_str());
        mList = std::make_unique<CEngineImageBase>(mResource.get(), &mApp);
    }
    // The list goes first, while the resource and the application it was given still exist.
    ~EngineImageBaseTest() override { mList.reset(); }

    bool LoadList(const std::vector<CImageListEntry>& entries, const std::string& name = "screen")
    {
        EXPECT_TRUE(CEngineResource::SaveImageList(mFolder.Path(name + ".qxi").c_str(), entries));
        // The result is handed back instead of asserted, since some tests expect the load to fail.
        return mList->Load(name.c_str());
    }
    // The frame drawn at (x, y) with the list shifted by (1, 1): its index, or -1 when
    // nothing was drawn there.
    int32_t FrameDrawnAt(int32_t x, int32_t y)
    {
        // A new blank target for each call means that a coloured pixel can only come from this
        // draw.
        MemoryImage target(&mApp);
        target.Create(16, 16);
        Graphics g(&target);
        mList->Draw(&g, 1, 1);
        // The shift of (1, 1) is added to the place asked for: (3, 4) is read at 5 * 16 + 4 = 84.
        const uint32_t pixel = target.GetBits()[(y + 1) * 16 + x + 1];
        for (int32_t frame = 0; frame < 3; ++frame)
        {
            // Blending may leave the last bit of a channel off.
            if ((pixel & 0xFF808080) == (kFrameColors[frame] & 0xFF808080))
                return frame;
        }
        // A pixel of no frame's colour must be untouched; anything else is an error and not merely
        // "nothing drawn".
        EXPECT_EQ(pixel, 0u);
        return -1;
    }
    // The frames of one animated entry after each of the given number of updates.
    std::vector<int32_t> Run(int32_t updates)
    {
        std::vector<int32_t> frames;
        for (int32_t count = 1; count <= updates; ++count)
        {
            // The count starts at 1 in every call, so a second run continues from the current
            // frame but begins the delay afresh.
            mScreen.mUpdateCount = count;
            mList->Animate(&mScreen);
            frames.push_back(mList->mFrames[0]);
        }
        return frames;
    }
};

} // namespace

TEST_F(EngineImageBaseTest, AFileNamedTwiceIsLoadedAndDeletedOnce)
{
    std::vector<CImageListEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(Entry(StrFormat("e%d", i), StrFormat("img/%d", i)));
    // Entry 7 shares the file of entry 3 and entry 5 names none, which leaves six files for eight
    // entries.
    entries[7] = Entry("e7", "img/3");
    entries[5] = Entry("e5", "");
    ASSERT_TRUE(LoadList(entries));

    EXPECT_EQ(mList->mCount, 8);
    EXPECT_EQ(mApp.mLoads.size(), 6u);
    EXPECT_EQ(std::count(mApp.mLoads.begin(), mApp.mLoads.end(), "img/3"), 1);
    ASSERT_NE(mList->GetImage("e3"), nullptr);
    EXPECT_EQ(mList->GetImage("e7"), mList->GetImage("e3"));
    EXPECT_EQ(mList->GetImage("e5"), nullptr);
    EXPECT_TRUE(mList->GetImage("e0")->IsPalettized());

    mList->ReleaseAll();
    EXPECT_EQ(CountedImage::sDeleted, 6);
    EXPECT_EQ(mList->GetImage("e3"), nullptr);
    // The images are gone already, so destroying the list must not delete them a second time.
    mList.reset();
    EXPECT_EQ(CountedImage::sDeleted, 6);
}

TEST_F(EngineImageBaseTest, AnImageThatCannotLoadFailsItsEntriesOnly)
{
    ASSERT_FALSE(
        LoadList({Entry("a", "img/missing"), Entry("b", "img/b"), Entry("c", "img/missing")}));
    // Two entries want the missing file, yet it is asked for once: a failure is remembered for the
    // rest of the load.
    EXPECT_EQ(mApp.mLoads, (std::vector<std::string>{"img/missing", "img/b"}));
    EXPECT_EQ(mList->GetImage("a"), nullptr);
    EXPECT_EQ(mList->GetImage("c"), nullptr);
    EXPECT_NE(mList->GetImage("b"), nullptr);
    int32_t rect[4] = {};
    // The position stays readable without an image. The four numbers come as x, width, y, height,
    // not in the order usual for a rectangle.
    EXPECT_EQ(mList->GetEntryRect("c", rect), 2);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{3, 2, 4, 2}));
}

TEST_F(EngineImageBaseTest, LookupsOfUnknownNamesAndMissingLists)
{
    // A list without a file counts as loaded and empty, so a screen need not have one.
    EXPECT_TRUE(mList->Load("nothing"));
    EXPECT_EQ(mList->mCount, 0);

    ASSERT_TRUE(LoadList({Entry("btn_small", "img/b", CImageListEntry::kLoop, 3, 7)}));
    int32_t rect[4] = {9, 9, 9, 9};
    // Names are compared whole and with their case: the beginning of a name finds nothing, and a
    // failed lookup leaves the rectangle as it was.
    EXPECT_EQ(mList->GetEntryRect("btn", rect), -1);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{9, 9, 9, 9}));
    EXPECT_EQ(mList->FindEntry("BTN_SMALL"), -1);
    EXPECT_EQ(mList->GetImage("btn"), nullptr);
    EXPECT_EQ(mList->GetFrameDelay("btn"), 0);
    EXPECT_EQ(mList->GetFrameDelay("btn_small"), 7);
    EXPECT_EQ(mList->SetVisible("btn", true), -1);
    EXPECT_EQ(mList->GetImage("btn_small")->mNumRows, 3);
}

TEST_F(EngineImageBaseTest, OnlyVisibleEntriesAreDrawnAtTheirFrame)
{
    ASSERT_TRUE(LoadList({Entry("logo", "img/logo", CImageListEntry::kOnce, 3, 1)}));
    // Entries are hidden after loading until they are made visible.
    EXPECT_EQ(FrameDrawnAt(3, 4), -1);
    EXPECT_EQ(mList->SetVisible("logo", true), 0);
    EXPECT_EQ(FrameDrawnAt(3, 4), 0);
    EXPECT_EQ(FrameDrawnAt(4, 5), 0);
    // The image covers x 3 and 4, so x = 5 is the first column outside it.
    EXPECT_EQ(FrameDrawnAt(5, 4), -1);
    Run(1);
    EXPECT_EQ(FrameDrawnAt(3, 4), 1);
    // Two more steps lead over frame 2 to 3, one past the last row, and a finished animation
    // disappears.
    Run(2);
    EXPECT_EQ(mList->mFrames[0], 3);
    EXPECT_EQ(FrameDrawnAt(3, 4), -1); // past its last frame
    mList->SetVisible("logo", false);
    mList->SetVisible("logo", true);
    Run(3);
    EXPECT_EQ(mList->mFrames[0], 3);
    // On reaching its end the entry becomes static, so hiding and showing it does not start it
    // again.
    EXPECT_EQ(mList->mEntries[0].mMode, CImageListEntry::kStatic);
}

TEST_F(EngineImageBaseTest, AnimationModesStepOnTheirDelay)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t frames;
        int32_t delay;
        bool visible;
        std::vector<int32_t> expected;
    };
    // A step is taken when the update count is a multiple of the delay: with 5 the frame changes
    // at updates 5, 10, 15, 20 and 25. Ping-pong shows its end frames once per turn, and a single
    // frame has nowhere to go.
    const Case cases[] = {
        {"loop, 4 frames every 5 updates", CImageListEntry::kLoop, 4, 5, true, {0, 0, 0, 0, 1, 1, 1,
                                                                                1, 1, 2, 2, 2, 2, 2,
                                                                                3, 3, 3, 3, 3, 0, 0,
                                                                                0, 0, 0, 1}},
        {"ping-pong of 3", CImageListEntry::kPingPong, 3, 1, true, {1, 2, 1, 0, 1, 2, 1}},
        {"ping-pong of 2", CImageListEntry::kPingPong, 2, 2, true, {0, 1, 1, 0, 0, 1}},
        {"ping-pong of 1", CImageListEntry::kPingPong, 1, 1, true, {0, 0, 0}},
        {"once of 3", CImageListEntry::kOnce, 3, 1, true, {1, 2, 3, 3, 3}},
        {"delay 0 steps every update", CImageListEntry::kLoop, 2, 0, true, {1, 0, 1, 0}},
        {"hidden", CImageListEntry::kLoop, 3, 1, false, {0, 0, 0}},
        {"static", CImageListEntry::kStatic, 3, 1, true, {0, 0, 0}},
    };
    int32_t list = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case is saved under its own name, and loading it into the same list starts the
        // frame at 0 again.
        ASSERT_TRUE(LoadList({Entry("anim", "img/anim", c.mode, c.frames, c.delay)},
                             "list" + std::to_string(list++)));
        mList->SetVisible("anim", c.visible);
        EXPECT_EQ(Run(static_cast<int32_t>(c.expected.size())), c.expected);
    }
}

TEST_F(EngineImageBaseTest, AnyFrameCountLoadsAndNeverDrawsOutsideItsImage)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t frames;
        std::vector<int32_t> expected;
    };
    // The image is cut into the stored count of rows; no rows, or rows thinner than a
    // pixel, give cels with nothing in them.
    const Case cases[] = {
        {"unknown mode of no frames", 0, 0, {0, 0, 0}},
        {"loop of no frames", CImageListEntry::kLoop, 0, {0, 0, 0}},
        {"ping-pong of -1 frames", CImageListEntry::kPingPong, -1, {0, 0, 0}},
        {"once of more rows than pixels", CImageListEntry::kOnce, 16385, {1, 2, 3}},
    };
    int32_t list = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadList({Entry("anim", "img/anim", c.mode, c.frames, 1)},
                             "list" + std::to_string(list++)));
        MemoryImage* image = mList->GetImage("anim");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mNumRows, c.frames);
        // The image is six pixels high: 6 / 16385 rounds down to rows of height 0, and counts of 0
        // or -1 give no rows to cut.
        EXPECT_EQ(image->GetCelRect(0, 0).mHeight, 0);
        mList->SetVisible("anim", true);
        EXPECT_EQ(FrameDrawnAt(3, 4), -1);
        // The frame index may still move, as in the last case; it is the empty rows that keep the
        // drawing from reading outside the image.
        EXPECT_EQ(Run(static_cast<int32_t>(c.expected.size())), c.expected);
        EXPECT_EQ(FrameDrawnAt(3, 4), -1);
        mList->ReleaseAll();
    }
}
