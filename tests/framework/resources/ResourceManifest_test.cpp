/*
 * Checks how ResourceManager turns manifest text into image, sound and font records, and which
 * error it reports when the text is wrong. Nothing is loaded here, so the pictures, sounds and
 * fonts named in the manifests do not have to exist. The fixture writes a body to a file, has the
 * manager read it and hands back the error text; the tests then look at the records in the
 * manager's maps. A manager keeps its first error over later reads, which is why the table of bad
 * manifests uses a new one for each case.
 */
#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerFontRes.h"
#include "framework/resources/ResourceManagerImageRes.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vela;

namespace
{

class ResourceManifest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    VelaAppBase mApp;
    ResourceManager mManager{&mApp};

    // Reads a manifest written from the body; returns the error text, "" on success.
    std::string Read(const std::string& body, const std::string& name = "data.xml")
    {
        // The result of ReadManifestFile is not looked at here; callers compare the returned error
        // text instead. It may stem from an earlier read by the same manager.
        mPath = mFolder.Write(name, body);
        mManager.ReadManifestFile(mPath);
        return mManager.GetErrorText();
    }
    std::string At(int line) const
    {
        return " on Line " + std::to_string(line) + " in File '" + mPath + "'";
    }
    ResourceManager::ImageRes* Image(const std::string& id)
    {
        // An unknown id makes at() throw, which fails the test instead of handing back a null
        // pointer.
        return static_cast<ResourceManager::ImageRes*>(mManager.mImageMap.at(id));
    }

    std::string mPath;
};

std::string Manifest(const std::string& resources)
{
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"Game\">\n" + resources +
           "</Resources>\n</ResourceManifest>\n";
}

} // namespace

TEST_F(ResourceManifest, ResolvesIdsAndPaths)
{
    // The order of the elements matters: plain.png comes before any defaults, and the later
    // SetDefaults changes the path but gives no id prefix.
    ASSERT_EQ(Read(Manifest("<Image path=\"plain.png\"/>\n"
                            "<SetDefaults path=\"images\\\" idprefix=\"IMG_\"/>\n"
                            "<Image id=\"A\" path=\"a.png\"/>\n"
                            "<Image path=\"gfx/title.logo.png\"/>\n"
                            "<Sound path=\"sounds\\click\"/>\n"
                            "<Image id=\"P\" path=\"!program\"/>\n"
                            "<SetDefaults path=\"\"/>\n"
                            "<Font id=\"F\" path=\"!ref:IMG_B\"/>\n")),
              "");
    // Without an id attribute the file name without its extension serves as the id.
    EXPECT_EQ(Image("plain")->mPath, "plain.png");
    // The backslash that ends the default path has become a slash.
    EXPECT_EQ(Image("IMG_A")->mPath, "images/a.png");
    EXPECT_EQ(Image("IMG_A")->mResGroup, "Game");
    // Only the last extension is cut and the folder is left out, so gfx/title.logo.png gives
    // title.logo, with the prefix in front.
    EXPECT_EQ(Image("IMG_title.logo")->mPath, "images/gfx/title.logo.png");
    // A backslash inside a resource's own path is kept, but it still separates folders when the id
    // is taken from the name.
    EXPECT_EQ(mManager.mSoundMap.at("IMG_click")->mPath, "images/sounds\\click");
    EXPECT_TRUE(Image("IMG_P")->mFromProgram);
    // Paths that start with an exclamation mark do not receive the default path.
    EXPECT_EQ(Image("IMG_P")->mPath, "!program");
    // The prefix IMG_ is still in force here, as the second SetDefaults does not mention it.
    EXPECT_EQ(mManager.mFontMap.at("IMG_F")->mPath, "!ref:IMG_B");
    EXPECT_EQ(mManager.mDefaultPath, "/");
}

TEST_F(ResourceManifest, ReadsAttributes)
{
    ASSERT_EQ(Read(Manifest("<SetDefaults path=\"gfx/\"/>\n"
                            "<Image id=\"I\" path=\"i.png\" nopal=\"false\" a4r4g4b4 ddsurface "
                            "nobits alphaimage=\"_i.png\" alphacolor=\"FF00ff\" variant=\"v\" "
                            "alphagrid=\"g.png\" rows=\"4\" cols=\"2x\" anim=\"loop\" "
                            "framedelay=\"3\" begindelay=\"7\" perframedelay=\"1,,2\"/>\n"
                            "<Image id=\"K\" path=\"k.png\" anim=\"once\" framemap=\"2,,1\"/>\n"
                            "<Image id=\"J\" path=\"j.png\" anim=\"PingPong\" cols=\"3\"/>\n"
                            "<Sound id=\"S\" path=\"s\" volume=\"0.5\" pan=\"-300\"/>\n"
                            "<Sound id=\"T\" path=\"t\"/>\n"
                            "<Font id=\"F\" path=\"w.txt\" image=\"strip.png\" "
                            "tags=\"bold, big\"/>\n")),
              "");
    auto* i = Image("I");
    // The attribute says nopal="false" and palettizing is off all the same: its presence counts,
    // not its value.
    EXPECT_FALSE(i->mPalletize);
    EXPECT_TRUE(i->mA4R4G4B4 && i->mDDSurface && i->mPurgeBits);
    EXPECT_FALSE(i->mA8R8G8B8 || i->mMinimizeSubdivisions);
    EXPECT_EQ(i->mAlphaImage, "gfx/_i.png");
    EXPECT_EQ(i->mAlphaGridImage, "gfx/g.png");
    EXPECT_EQ(i->mAlphaColor, 0xFF00FFu);
    EXPECT_EQ(i->mVariant, "v");
    EXPECT_EQ(i->mRows, 4);
    // Written as "2x": the number is read up to the first character that is not a digit.
    EXPECT_EQ(i->mCols, 2);
    EXPECT_EQ(i->mAnimInfo.mAnimType, AnimType_Loop);
    EXPECT_EQ(i->mAnimInfo.mFrameDelay, 3);
    EXPECT_EQ(i->mAnimInfo.mFrameCount, 4); // the larger of rows and columns
    // Frame 0 takes begindelay 7 in place of the listed 1. The empty entry leaves frame 1 at
    // framedelay 3, frame 2 takes the listed 2, and frame 3 is not listed and stays at 3.
    EXPECT_EQ(i->mAnimInfo.mPerFrameDelay, (std::vector<int32_t>{7, 3, 2, 3}));

    // An empty entry in a frame map counts as frame 0, unlike one in the delays, which keeps the
    // general delay.
    EXPECT_EQ(Image("K")->mAnimInfo.mFrameMap, (std::vector<int32_t>{2, 0, 1}));

    auto* j = Image("J");
    EXPECT_TRUE(j->mPalletize);
    EXPECT_FALSE(j->mPurgeBits);
    EXPECT_EQ(j->mAlphaColor, 0xFFFFFFu);
    EXPECT_EQ(j->mAnimInfo.mAnimType, AnimType_PingPong);
    // Three frames run forward and back without repeating either end, so 0, 1, 2, 1 is one full
    // round.
    EXPECT_EQ(j->mAnimInfo.mFrameMap, (std::vector<int32_t>{0, 1, 2, 1}));

    auto* s = static_cast<ResourceManager::SoundRes*>(mManager.mSoundMap.at("S"));
    EXPECT_EQ(s->mVolume, 0.5);
    EXPECT_EQ(s->mPan, -300);
    auto* t = static_cast<ResourceManager::SoundRes*>(mManager.mSoundMap.at("T"));
    // The value -1 marks a volume that the manifest did not give; the sound id is -1 as long as
    // nothing has been loaded.
    EXPECT_EQ(t->mVolume, -1.0);
    EXPECT_EQ(t->mSoundId, -1);

    auto* f = static_cast<ResourceManager::FontRes*>(mManager.mFontMap.at("F"));
    EXPECT_EQ(f->mPath, "gfx/w.txt");
    EXPECT_EQ(f->mImagePath, "strip.png"); // as written, without the default path
    EXPECT_EQ(f->mTags, "bold, big");
}

// Delays near the 32-bit limit: the total time is held at the largest value.
TEST_F(ResourceManifest, HugeFrameDelaysHoldTheTotalTime)
{
    // The third case adds 1073741823 twice and 1073741824 once, 3221225470 in all, and is held at
    // the limit. The last case adds up to 2147483646, one below the limit, and must come out
    // exact.
    struct Case
    {
        const char* attributes;
        int32_t total;
    } cases[] = {
        {"rows=\"4\" framedelay=\"2147483647\"", INT32_MAX},
        {"cols=\"2\" perframedelay=\"2147483647,2\"", INT32_MAX},
        {"cols=\"3\" framedelay=\"1073741823\" enddelay=\"1073741824\"", INT32_MAX},
        {"rows=\"2\" framedelay=\"1073741823\"", 2147483646},
    };
    std::string images;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // The index becomes part of the id, so one manifest holds all the cases and the second
        // loop finds each record again.
        images += "<Image id=\"A" + std::to_string(i) + "\" path=\"a.png\" anim=\"loop\" " +
                  cases[i].attributes + "/>\n";
    }
    ASSERT_EQ(Read(Manifest(images)), "");
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(Image(StrFormat("A%zu", i))->mAnimInfo.mTotalAnimTime, cases[i].total)
            << cases[i].attributes;
    }
}

TEST_F(ResourceManifest, SectionsAfterTheRootAreRead)
{
    // The root element is already closed when the Resources section begins, and the section is
    // still read. The record gets its id, late, from the file name.
    EXPECT_EQ(Read("<ResourceManifest></ResourceManifest>\n"
                   "<Resources id=\"Late\"><Image path=\"late.png\"/></Resources>"),
              "");
    EXPECT_EQ(Image("late")->mResGroup, "Late");
}

TEST_F(ResourceManifest, ReportsErrorsWithLineAndFile)
{
    struct Case
    {
        const char* name;
        std::string body;
        std::string message;
        int line; // 0: no line and file
    } cases[] = {
        {"duplicate id", Manifest("<Image id=\"A\" path=\"a\"/>\n<Image id=\"A\" path=\"b\"/>\n"),
         "Resource already defined.", 5},
        {"child element", Manifest("<Image path=\"a\">\n<X/></Image>\n"),
         "Unexpected element found.", 5},
        {"unknown element", Manifest("<Music path=\"a\"/>\n"), "Invalid Section 'Music'", 4},
        {"bad animation", Manifest("<Image path=\"a\" anim=\"bounce\"/>\n"),
         "Invalid animation type.", 4},
        {"rows below 1", Manifest("<Image path=\"a\" rows=\"0\"/>\n"), "Invalid rows or cols.", 4},
        {"too many columns", Manifest("<Image path=\"a\" cols=\"99999\"/>\n"),
         "Invalid rows or cols.", 4},
        {"no path", Manifest("<Sound id=\"x\" path=\"\"/>\n"), "No path specified.", 4},
        {"no group id", "<ResourceManifest>\n<Resources>\n", "No id specified.", 2},
        {"text in a section", Manifest("hello\n"), "Element Not Expected 'hello'", 5},
        {"text in the root", "<ResourceManifest>\nhi<", "Element Not Expected 'hi'", 2},
        {"other section", "<ResourceManifest><Group/>", "Invalid Section 'Group'", 1},
        {"wrong root", "<Manifest>\n</Manifest>", "Expecting ResourceManifest tag", 1},
        {"no start element", "<?xml?>\n<!-- c -->\n", "Expecting ResourceManifest tag", 3},
        {"ends inside a section", "<ResourceManifest>\n<Resources id=\"G\">\n<Image path=\"a\"/>",
         "Unexpected End of File", 3},
        {"ends inside an element", "<ResourceManifest><Resources id=\"G\">\n<Image path=\"a\">",
         "Unexpected End of File", 2},
        {"syntax error", "<ResourceManifest><Resources id=\"G\">\n\n</Image>",
         "End 'Image' Doesn't Match Start 'Resources'", 3},
    };
    for (const Case& c : cases)
    {
        TempFolder folder;
        VelaAppBase app;
        ResourceManager manager(&app);
        std::string path = folder.Write("m.xml", c.body);
        EXPECT_FALSE(manager.ReadManifestFile(path)) << c.name;
        std::string expected = c.message;
        if (c.line > 0)
            expected += " on Line " + std::to_string(c.line) + " in File '" + path + "'";
        EXPECT_EQ(manager.GetErrorText(), expected) << c.name;
        // The parser must be gone after a failed read too, with no pointer to it left in the
        // manager.
        EXPECT_EQ(manager.mXMLParser, nullptr);
    }
}

TEST_F(ResourceManifest, KeepsTheFirstErrorAndTheRecordsBeforeIt)
{
    std::string missing = mFolder.Path("missing.xml");
    EXPECT_FALSE(mManager.ReadManifestFile(missing));
    EXPECT_EQ(mManager.GetErrorText(), "Resource file not found: " + missing);

    // The manifest is good and its record arrives, but the text returned is still that of the
    // missing file.
    EXPECT_EQ(Read(Manifest("<Image path=\"a\"/>\n")), "Resource file not found: " + missing);
    EXPECT_EQ(mManager.mImageMap.count("a"), 1u); // read, but the old error stays
    // Even a manifest with an empty section returns false, because the result reflects the
    // manager's kept error.
    EXPECT_FALSE(mManager.ReadManifestFile(mFolder.Write("ok.xml", Manifest(""))));
}
