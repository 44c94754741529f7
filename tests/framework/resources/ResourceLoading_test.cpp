/*
 * Loads resources through ResourceManager from manifests written into a temporary folder and
 * checks the records, the images, the sound calls and the error text that result. The fixture
 * supplies small PNG files, a font descriptor, an app and a sound manager that logs its calls. A
 * test first reads a manifest, which creates the records, then loads a group whole or step by
 * step, and then looks inside the public maps and fields. Images are shared through the app and
 * errors are kept by the manager, so cases that must not affect each other build their own
 * manager, and in one test their own app.
 */
#include "framework/fonts/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/ResourceManagerFontRes.h"
#include "framework/resources/ResourceManagerImageRes.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "tests/framework/fonts/FontTestApp.h"
#include "tests/framework/resources/PngFile.h"
#include "tests/framework/resources/RecordingSoundManager.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FontTestApp;
using Vela::Testing::RecordingSoundManager;
using Vela::Testing::WritePng;
using Vela::Testing::WriteSolidPng;

namespace
{

// The map holds the single letter A, 4 wide, so a test that measures "AA" expects 8. The picture
// it names, atlas.png, is one of those the fixture's constructor writes.
const char kFont[] = "CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
                     "LayerSetImageMap Main ('A') ((0, 0, 4, 4));\n"
                     "LayerSetCharWidths Main ('A') (4);\n";

// Members are destroyed in reverse order of declaration: the manager goes before the app it points
// to, and the folder with the files goes last. Keep that order when adding members.
class ResourceLoading : public ::testing::Test
{
protected:
    TempFolder mFolder;
    FontTestApp mApp;
    // Kept under its own type as well as in mApp, so that tests can reach mCalls and mMissing.
    RecordingSoundManager* mSounds = new RecordingSoundManager();
    ResourceManager mManager{&mApp};

    ResourceLoading()
    {
        // The app's present sound manager has to be deleted before the assignment below, which
        // overwrites the pointer to it.
        delete mApp.mSoundManager;
        mApp.mSoundManager = mSounds;
        for (const char* name : {"a.png", "b.png", "atlas.png"})
            WriteSolidPng(mFolder.Path(name), 16, 8);
        mFolder.Write("font.txt", kFont);
    }

    // Reads a manifest of groups, each given as (name, elements).
    void ReadGroups(const std::vector<std::pair<std::string, std::string>>& groups)
    {
        // The defaults sit in a section of their own ahead of the groups. The default path carries
        // over into later sections, so "click" in a group becomes the folder's path to click.
        std::string text = "<ResourceManifest>\n<Resources id=\"Defaults\">"
                           "<SetDefaults path=\"" +
                           mFolder.Path("") + "\"/></Resources>\n";
        for (const auto& [name, elements] : groups)
            text += "<Resources id=\"" + name + "\">\n" + elements + "</Resources>\n";
        text += "</ResourceManifest>\n";
        // ASSERT_TRUE leaves only this helper on failure; the calling test goes on, with whatever
        // records were read.
        ASSERT_TRUE(mManager.ReadManifestFile(mFolder.Write("data.xml", text)))
            << mManager.GetErrorText();
    }
    // Ids of the records that are loaded, in the maps' order.
    std::vector<std::string> Loaded()
    {
        std::vector<std::string> ids;
        // The images come first, then sounds, then fonts, each map sorted by id. Expected lists
        // have to follow that order rather than the order of the manifest.
        for (auto* map : {&mManager.mImageMap, &mManager.mSoundMap, &mManager.mFontMap})
        {
            for (const auto& [id, res] : *map)
            {
                if (res->IsLoaded())
                    ids.push_back(id);
            }
        }
        return ids;
    }
    MemoryImage* ImageOf(const std::string& id)
    {
        // The cast is unchecked and relies on the app creating MemoryImage objects. An id that has
        // no record throws in GetImageThrow before the cast is reached.
        return static_cast<MemoryImage*>(mManager.GetImageThrow(id).GetImage());
    }
};

// Image b is written before a on purpose: a test that sees a load first proves that the order
// comes from the ids and not from the manifest.
const std::string kGroup = "<Image id=\"b\" path=\"b.png\"/>\n<Image id=\"a\" path=\"a.png\"/>\n"
                           "<Sound id=\"c\" path=\"click\"/>\n<Font id=\"d\" path=\"font.txt\"/>\n";

} // namespace

TEST_F(ResourceLoading, LoadsImagesThenSoundsThenFontsInIdOrder)
{
    // The id "0" sorts before "a", so it would show up first if stepping through G also picked up
    // records of other groups.
    ReadGroups({{"G", kGroup}, {"Other", "<Image id=\"0\" path=\"a.png\"/>\n"}});
    mManager.StartLoadResources("G");
    std::vector<std::vector<std::string>> steps = {
        {"a"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c", "d"}};
    // Each list is everything loaded so far, not just the newest record. One call must therefore
    // add exactly one resource and leave the earlier ones in place.
    for (const auto& expected : steps)
    {
        EXPECT_TRUE(mManager.LoadNextResource());
        EXPECT_EQ(Loaded(), expected);
    }
    // Four records take four calls, and the fifth returns false because nothing is left. False is
    // also what a failure gives, hence the check of HadError.
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_FALSE(mManager.HadError());
    EXPECT_FALSE(mManager.IsGroupLoaded("G")); // only a whole-group load records the group

    // This second start is not confined to G: a single call passes over the loaded records and
    // brings in "0" from the group Other.
    mManager.StartLoadResources("");
    EXPECT_TRUE(mManager.LoadNextResource());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"0", "a", "b", "c", "d"}));
}

TEST_F(ResourceLoading, GroupsLoadDeleteAndReload)
{
    // Adds a sound with volume and pan, to compare with c, which has neither, and an image whose
    // path starts with an exclamation mark and names no file.
    ReadGroups({{"G", kGroup + "<Sound id=\"e\" path=\"bang\" volume=\"0.5\" pan=\"-20\"/>\n"
                               "<Image id=\"p\" path=\"!program\"/>\n"}});
    ASSERT_TRUE(mManager.LoadResources("G"));
    // The group was loaded as "G" and is found as "g", so group names are compared without regard
    // to case.
    EXPECT_TRUE(mManager.IsGroupLoaded("g"));
    EXPECT_EQ(mManager.GetSoundThrow("c"), 0);
    EXPECT_EQ(mManager.GetSoundThrow("e"), 1);
    // The "!program" record is left unloaded by the group load, yet the load as a whole succeeds.
    EXPECT_FALSE(mManager.mImageMap.at("p")->IsLoaded());
    Font* font = mManager.GetFontThrow("d");
    EXPECT_EQ(font->StringWidth("AA"), 8);

    mManager.DeleteResources("G");
    EXPECT_FALSE(mManager.IsGroupLoaded("G"));
    EXPECT_TRUE(Loaded().empty());
    ASSERT_TRUE(mManager.LoadResources("G"));
    EXPECT_EQ(mManager.GetSoundThrow("c"), 2); // ids are never reused
    // Sound c asks for no volume or pan, so only its load is logged, while e logs load, volume and
    // pan in that order. The reload repeats the pattern with ids 2 and 3. The volume reads
    // 0.500000 because std::to_string prints six decimals.
    EXPECT_EQ(mSounds->mCalls,
              (std::vector<std::string>{
                  "load 0 " + mFolder.Path("click"), "load 1 " + mFolder.Path("bang"),
                  "volume 1 0.500000", "pan 1 -20", "load 2 " + mFolder.Path("click"),
                  "load 3 " + mFolder.Path("bang"), "volume 3 0.500000", "pan 3 -20"}));
}

TEST_F(ResourceLoading, AppliesImageAttributes)
{
    // The records load in id order: i, other, same. So i creates the image, other gets its own
    // because of its variant, and same comes last and joins the image of i.
    ReadGroups({{"G", "<Image id=\"i\" path=\"a.png\" rows=\"2\" cols=\"4\" anim=\"loop\" "
                      "framedelay=\"5\" a4r4g4b4 minsubdivide />\n"
                      "<Image id=\"same\" path=\"A.PNG\" a8r8g8b8 />\n"
                      "<Image id=\"other\" path=\"a.png\" variant=\"v\" nopal nobits />\n"}});
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    MemoryImage* image = ImageOf("i");
    // The paths a.png and A.PNG lead to one shared image, so the lookup ignores case. Only the
    // lower-case file was written.
    EXPECT_EQ(ImageOf("same"), image);
    EXPECT_NE(ImageOf("other"), image);
    EXPECT_EQ(mApp.mSharedImageMap.size(), 2u);
    // Record i asked for 2 rows, but same has no rows attribute and brings the default of 1.
    EXPECT_EQ(image->mNumRows, 1); // the last record to load sets the shared image's cels
    // Hints add up across the records that share the image: i contributes two of the three bits
    // and same contributes one.
    EXPECT_EQ(image->mTextureHints, 4u | 8u | 1u);
    EXPECT_TRUE(image->IsPalettized());
    ASSERT_NE(image->mAnimInfo, nullptr);
    EXPECT_EQ(image->mAnimInfo->mFrameDelay, 5);
    // The animation given by i survives the later load of same, which has none. Its 4 frames are
    // the larger of 2 rows and 4 columns.
    EXPECT_EQ(image->mAnimInfo->mFrameCount, 4);

    MemoryImage* other = ImageOf("other");
    EXPECT_FALSE(other->IsPalettized());
    EXPECT_TRUE(other->mPurge);
    EXPECT_EQ(other->mNumCols, 1);
}

TEST_F(ResourceLoading, FontsFromDescriptorsStripsAndReferences)
{
    // In this widths file the leading 3 is the width of the space; A is 5 wide and B is 6.
    mFolder.Write("widths.txt", "3 8 A 5 B 6");
    // The tags mix commas, a line break, a tab and empty entries to cover the separators. The
    // strip's image is given with its full path, since that attribute does not receive the default
    // path.
    ReadGroups({{"G", "<Font id=\"a\" path=\"font.txt\" tags=\"bold, big\r\n\tsmall,,\"/>\n"
                      "<Font id=\"b\" path=\"!ref:a\"/>\n"
                      "<Font id=\"strip\" path=\"widths.txt\" image=\"" +
                          mFolder.Path("b.png") + "\"/>\n"}});
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    auto* a = static_cast<ImageFont*>(mManager.GetFontThrow("a"));
    // Empty entries are dropped and the tags are stored in upper case.
    EXPECT_EQ(a->mTagVector, (std::vector<std::string>{"BOLD", "BIG", "SMALL"}));
    auto* b = static_cast<ImageFont*>(mManager.GetFontThrow("b"));
    EXPECT_NE(a, b);
    // A reference yields a separate font object, but both objects point to the same font data.
    EXPECT_EQ(b->mFontData, a->mFontData);
    Font* strip = mManager.GetFontThrow("strip");
    // A 5, B 6, space 3 and b 6 make 20. The lower-case b has no width of its own in the file and
    // is measured as B.
    EXPECT_EQ(strip->StringWidth("AB b"), 5 + 6 + 3 + 6);
    EXPECT_EQ(strip->GetAscent(), 8);
    EXPECT_EQ(strip->GetHeight(), 8);
}

TEST_F(ResourceLoading, FailuresStopTheGroupAndKeepTheFirstError)
{
    mFolder.Write("bad.txt", "Bogus;");
    // The sound manager compares whole names, so the entry needs the folder's path, as the default
    // path is added before LoadSound is called.
    mSounds->mMissing = {mFolder.Path("gone")};
    // In the reference case font a loads before font b, so b is not available yet although the
    // manifest defines it. In the last case the error names none.png without a folder, because the
    // image of a font is used as written.
    struct Case
    {
        std::string elements;
        std::string error;
    } cases[] = {
        {"<Image id=\"x\" path=\"none.png\"/>\n",
         "Failed to load image: " + mFolder.Path("none.png")},
        {"<Sound id=\"x\" path=\"gone\"/>\n", "Failed to load sound: " + mFolder.Path("gone")},
        {"<Font id=\"x\" path=\"bad.txt\"/>\n", "Failed to load font: " + mFolder.Path("bad.txt")},
        {"<Font id=\"x\" path=\"none.txt\"/>\n",
         "Failed to load font: " + mFolder.Path("none.txt")},
        {"<Font id=\"a\" path=\"!ref:b\"/>\n<Font id=\"b\" path=\"font.txt\"/>\n",
         "Ref font not found: b"},
        {"<Font id=\"x\" path=\"w.txt\" image=\"none.png\"/>\n", "Failed to load image: none.png"},
    };
    for (const Case& c : cases)
    {
        // The first error stays in a manager, so reusing one would report the first case's text
        // for all the later ones.
        ResourceManager manager(&mApp);
        // Every group ends with a good image, zz, which sorts after x. Whether it got loaded tells
        // how far the load went before it stopped.
        std::string text = "<ResourceManifest><Resources id=\"G\"><SetDefaults path=\"" +
                           mFolder.Path("") + "\"/>\n" + c.elements +
                           "<Image id=\"zz\" path=\"a.png\"/></Resources></ResourceManifest>";
        ASSERT_TRUE(manager.ReadManifestFile(mFolder.Write("m.xml", text)));
        EXPECT_FALSE(manager.LoadResources("G")) << c.elements;
        EXPECT_EQ(manager.GetErrorText(), c.error);
        EXPECT_FALSE(manager.IsGroupLoaded("G"));
        // After a failed x the image zz is still waiting, yet this returns false: a failed manager
        // does not go on loading.
        EXPECT_FALSE(manager.LoadNextImage());
        // Images load first, so they are in only when the failure came later.
        bool imageFailed = c.elements.rfind("<Image", 0) == 0;
        EXPECT_EQ(manager.mImageMap.at("zz")->IsLoaded(), !imageFailed) << c.elements;
    }
}

TEST_F(ResourceLoading, LookupsThrowForMissingOrUnloadedResources)
{
    // The group is read but not loaded, so c and d have records without a sound or font behind
    // them, while zz has no record at all.
    ReadGroups({{"G", kGroup}});
    // The plain lookup returns null both for an unloaded record and for an unknown id, and it
    // records no error. The throwing lookups below do record one.
    EXPECT_EQ(mManager.GetFont("d"), nullptr);
    EXPECT_EQ(mManager.GetFont("nothing"), nullptr);
    EXPECT_FALSE(mManager.HadError());

    struct Case
    {
        std::function<void()> lookup;
        std::string message;
    } cases[] = {
        {[&] { mManager.GetSoundThrow("c"); }, "Sound resource not found: c"},
        {[&] { mManager.GetImageThrow("zz"); }, "Image resource not found: zz"},
        {[&] { mManager.GetFontThrow("d"); }, "Font resource not found: d"},
    };
    for (const Case& c : cases)
    {
        // Without this reset the first message would stick, and the second and third case would
        // get "Sound resource not found: c" in their exceptions.
        mManager.mHasFailed = false;
        mManager.mError.clear();
        try
        {
            c.lookup();
            ADD_FAILURE() << c.message;
        }
        catch (const ResourceManagerException& e)
        {
            EXPECT_EQ(e.mWhat, c.message);
            EXPECT_STREQ(e.what(), c.message.c_str());
        }
    }
    // An earlier error is the one carried.
    EXPECT_THROW(
        {
            try
            {
                // The loop's last case left the font error for d in the manager, so this failed
                // image lookup throws with that older text.
                mManager.GetImageThrow("other");
            }
            catch (const ResourceManagerException& e)
            {
                EXPECT_EQ(e.mWhat, "Font resource not found: d");
                // Thrown on so that EXPECT_THROW around the block sees the exception and its type.
                throw;
            }
        },
        ResourceManagerException);
}

TEST_F(ResourceLoading, MergesAlphaImagesOnce)
{
    WritePng(mFolder.Path("c.png"), 2, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    // The lowest byte of each pixel is what counts: 00, FF, 80 and 01. They become the alpha of
    // the four colour pixels, so 0xFF708090 turns into 0x80708090.
    WritePng(mFolder.Path("alpha.png"), 2, 2, {0xFF000000, 0xFF0000FF, 0xFFFFFF80, 0xFF00FF01});
    WritePng(mFolder.Path("wide.png"), 3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF));
    // Because wide.png is 3x2 and c.png is 2x2, reading it for d would fail the group. The
    // successful load shows that it was not read.
    ReadGroups({{"G", "<Image id=\"c\" path=\"c.png\" alphaimage=\"alpha.png\" nopal />\n"
                      // shares the image made for c: its own alpha image is never read
                      "<Image id=\"d\" path=\"c.png\" alphaimage=\"wide.png\" />\n"}});
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    MemoryImage* image = ImageOf("c");
    EXPECT_EQ(ImageOf("d"), image);
    uint32_t* bits = image->GetBits();
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 4),
              (std::vector<uint32_t>{0x00102030, 0xFF405060, 0x80708090, 0x01A0B0C0}));
    EXPECT_TRUE(image->mHasAlpha);

    struct Case
    {
        std::string element;
        std::string error;
    } cases[] = {
        {"<Image id=\"x\" path=\"c.png\" alphaimage=\"wide.png\" />",
         "AlphaImage size mismatch between " + mFolder.Path("c.png") + " and " +
             mFolder.Path("wide.png")},
        {"<Image id=\"x\" path=\"c.png\" alphaimage=\"none.png\" />",
         "Failed to load image: " + mFolder.Path("none.png")},
        {"<Image id=\"x\" path=\"c.png\" alphagrid=\"none.png\" />",
         "Failed to load image: " + mFolder.Path("none.png")},
    };
    for (const Case& c : cases)
    {
        // A fresh app has no shared image for c.png yet. With mApp the image made above would be
        // reused, its alpha picture would not be read and none of the errors would appear.
        FontTestApp app;
        ResourceManager manager(&app);
        std::string text = "<ResourceManifest><Resources id=\"G\"><SetDefaults path=\"" +
                           mFolder.Path("") + "\"/>" + c.element +
                           "</Resources></ResourceManifest>";
        ASSERT_TRUE(manager.ReadManifestFile(mFolder.Write("m.xml", text)));
        EXPECT_FALSE(manager.LoadResources("G"));
        EXPECT_EQ(manager.GetErrorText(), c.error);
        EXPECT_FALSE(manager.mImageMap.at("x")->IsLoaded());
    }
}

TEST_F(ResourceLoading, MergesAlphaGridsIntoEveryCel)
{
    // 8x4 in 2 rows and 4 columns: cels of 2x2.
    WritePng(mFolder.Path("sheet.png"), 8, 4, std::vector<uint32_t>(32, 0xFF123456));
    // The grid has the size of one cel. Its lowest bytes 10, 20, 30 and 40 are applied again in
    // each of the 8 cels.
    WritePng(mFolder.Path("grid.png"), 2, 2, {0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040});
    WritePng(mFolder.Path("big.png"), 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    ReadGroups({{"G", "<Image id=\"s\" path=\"sheet.png\" alphagrid=\"grid.png\" rows=\"2\" "
                      "cols=\"4\" nopal />\n"}});
    ASSERT_TRUE(mManager.LoadResources("G")) << mManager.GetErrorText();
    uint32_t* bits = ImageOf("s")->GetBits();
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // The remainders give the place inside the 2x2 cel. For x = 3, y = 1 the result is
            // 0x10 * (1 + 1 + 2) = 0x40, the grid's lower right pixel.
            uint32_t alpha = 0x10 * (1 + (x % 2) + 2 * (y % 2));
            EXPECT_EQ(bits[y * 8 + x], (alpha << 24) | 0x123456u) << x << "," << y;
        }
    }

    // This manager shares mApp with the first, so the variant is needed to get a new image of
    // sheet.png. The 4x4 grid then fails against the 2x2 cels. There are no defaults here, so the
    // paths are written in full.
    ResourceManager manager(&mApp);
    std::string text = "<ResourceManifest><Resources id=\"G\"><Image id=\"x\" path=\"" +
                       mFolder.Path("sheet.png") + "\" variant=\"2\" alphagrid=\"" +
                       mFolder.Path("big.png") + "\" rows=\"2\" cols=\"4\" />" +
                       "</Resources></ResourceManifest>";
    ASSERT_TRUE(manager.ReadManifestFile(mFolder.Write("m.xml", text)));
    EXPECT_FALSE(manager.LoadResources("G"));
    EXPECT_EQ(manager.GetErrorText(), "GridAlphaImage size mismatch between " +
                                          mFolder.Path("sheet.png") + " and " +
                                          mFolder.Path("big.png"));
}
