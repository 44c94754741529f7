/*
 * Loads fonts from descriptor text and from widths files, then checks the layers, character map
 * and error reports that result. The fixture writes small images to a temporary folder, and Load
 * writes a descriptor beside them and runs it. Commands act in file order on layers found by name,
 * and a failing command ends the load, leaving mInitialized false. Errors collect in the test
 * app's mFatalErrors, where they are compared with the full text built by Report. Tests that need
 * several loads create a separate FontData for each.
 */
#include "framework/app/StringUtils.h"
#include "framework/fonts/FontData.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/fonts/FontTestApp.h"
#include "tests/framework/resources/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vela;
using namespace std::string_literals;
using Vela::Testing::FontTestApp;
using Vela::Testing::WriteSolidPng;

namespace
{

class FontDataTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    FontTestApp mApp;
    FontData* mData = new FontData();

    FontDataTest()
    {
        // FontData is reference counted and never deleted directly: this reference is given back
        // in the destructor, whose body runs before mApp and mFolder are destroyed.
        mData->Ref();
        WriteSolidPng(mFolder.Path("atlas.png"), 16, 8);
        WriteSolidPng(mFolder.Path("small.png"), 2, 2);
    }
    ~FontDataTest() override { mData->DeRef(); }

    // Returns mInitialized because FontData::Load itself returns true even when the descriptor
    // fails. It also stores the path that Report needs, so it must run before Report.
    bool Load(const std::string& descriptor)
    {
        mPath = mFolder.Write("font.txt", descriptor);
        EXPECT_TRUE(mData->Load(&mApp, mPath));
        return mData->mInitialized;
    }
    // Layer names are stored in upper case, and at() throws for a name that isn't there.
    FontLayer& Layer(const std::string& name) { return *mData->mFontLayerMap.at(name); }
    std::string Report(const std::string& message, int line, const std::string& command)
    {
        return "Font Descriptor Error in " + mPath + "\r\n" + message + " on Line " +
               std::to_string(line) + ":\r\n\r\n" + command;
    }

    std::string mPath;
};

} // namespace

TEST_F(FontDataTest, RunsEveryCommand)
{
    EXPECT_TRUE(Load("# a test font\n"
                     "SetDefaultPointSize 16;\n"
                     "Define Chars ('A', 'V');\n"
                     "Define Copy Chars; Define Five 5; Define Alias Five;\n"
                     "CreateHorzSpanRectList Rects (0, 2, 0, 6) (5, 7, 3);\n"
                     "createlayer main;\n"
                     "LayerSetImage Main 'atlas.png';\n"
                     "LayerSetCharOffsets MAIN Chars ((1, -2), (0, 1));\n"
                     "LayerSetImageMap main ('A', 'V', 'x') Rects;\n"
                     "LayerSetCharWidths Main Copy (6, 7);\n"
                     "LayerSetKerningPairs Main ('AV', 'VA') (-2, 200);\n"
                     "LayerSetCharOrders Main ('A') (3);\n"
                     "LayerSetColorMult Main (1, 0.5, 0, 1);\n"
                     "LayerSetColorAdd Main (0, 0, 0.1, 0);\n"
                     "LayerSetDrawMode Main 1;\n"
                     "LayerSetOffset Main (2, -3);\n"
                     "LayerSetSpacing Main 1; LayerSetBaseOrder Main -1;\n"
                     "LayerSetAscent Main 7; LayerSetAscentPadding Main 1;\n"
                     "LayerSetLineSpacingOffset Main 2;\n"
                     "LayerPointRange Main 10 20; LayerSetPointSize Main 16;\n"
                     "CreateLayerFrom Shadow Main;\n"
                     "LayerRequireTags Shadow ('bold', \"Big\");\n"
                     "LayerExcludeTags Shadow ('thin');\n"
                     "SetCharMap ('a', 'v') ('A', 'V')\n"));
    EXPECT_EQ(mApp.mFatalErrors, std::vector<std::string>());
    EXPECT_EQ(mData->mDefaultPointSize, 16);
    // Each x is the sum of the widths before it: 0, then 0 + 5, then 5 + 7 = 12. The span ends at
    // 15 and the rows at 2 + 6 = 8, so all three fit the 16x8 atlas.
    EXPECT_EQ(DescParser::ElementToString(mData->GetDefine("rects")),
              "((0, 2, 5, 6), (5, 2, 7, 6), (12, 2, 3, 6))");
    EXPECT_EQ(DescParser::ElementToString(mData->GetDefine("ALIAS")), "5");

    FontLayer& main = Layer("MAIN");
    EXPECT_EQ(main.mCharData['A'].mImageRect, Rect(0, 2, 5, 6));
    EXPECT_EQ(main.mCharData['x'].mImageRect, Rect(12, 2, 3, 6));
    // 'V' decides it, with 6 rows and an offset of 1; 'A' reaches only 6 - 2 = 4.
    EXPECT_EQ(main.mHeight, 7); // the tallest glyph plus its offset
    EXPECT_EQ(main.mCharData['A'].mOffset.mX, 1);
    EXPECT_EQ(main.mCharData['V'].mOffset.mY, 1);
    EXPECT_EQ(main.mCharData['V'].mWidth, 7);
    EXPECT_EQ(main.mCharData['A'].mKerningOffsets['V'], -2);
    // The descriptor says 200, which is kept as a signed 8-bit value: 200 - 256 = -56.
    EXPECT_EQ(main.mCharData['V'].mKerningOffsets['A'], -56);
    EXPECT_EQ(main.mCharData['A'].mOrder, 3);
    // Fractions are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, and 0.1 below
    // gives 25.5 and so 25.
    EXPECT_EQ(main.mColorMult, Color(255, 127, 0, 255));
    EXPECT_EQ(main.mColorAdd, Color(0, 0, 25, 0));
    EXPECT_EQ(main.mDrawMode, 1);
    EXPECT_EQ(main.mOffsetX, 2);
    EXPECT_EQ(main.mOffsetY, -3);
    EXPECT_EQ(main.mSpacing, 1);
    EXPECT_EQ(main.mBaseOrder, -1);
    EXPECT_EQ(main.mAscent, 7);
    EXPECT_EQ(main.mAscentPadding, 1);
    EXPECT_EQ(main.mLineSpacingOffset, 2);
    EXPECT_EQ(main.mMinPointSize, 10);
    EXPECT_EQ(main.mMaxPointSize, 20);
    EXPECT_EQ(main.mPointSize, 16);

    FontLayer& shadow = Layer("SHADOW");
    // The new layer shares the image and takes over the glyph data set before CreateLayerFrom ran.
    EXPECT_EQ(shadow.GetImage(), main.GetImage());
    EXPECT_EQ(shadow.mCharData['V'].mWidth, 7);
    EXPECT_EQ(shadow.mRequiredTags, (std::vector<std::string>{"BOLD", "BIG"}));
    EXPECT_EQ(shadow.mExcludedTags, (std::vector<std::string>{"THIN"}));
    // Characters that SetCharMap doesn't name keep mapping to themselves, as 'b' does.
    EXPECT_EQ(mData->mCharMap[static_cast<uint8_t>('a')], 'A');
    EXPECT_EQ(mData->mCharMap[static_cast<uint8_t>('b')], 'b');
    EXPECT_EQ(mApp.mSharedImageMap.size(), 1u);
    EXPECT_NE(static_cast<MemoryImage*>(main.GetImage())->mColorTable, nullptr); // palettized
}

TEST_F(FontDataTest, ReportsErrorsWithTheCommandAndItsLine)
{
    const std::string layer = "CreateLayer Main;\n";
    // Each define repeats the one before eight times: the fifth would copy
    // over 37,000 elements, more than a descriptor may make.
    std::string growing = "Define L0 (1, 1, 1, 1, 1, 1, 1, 1);";
    std::string fifth;
    for (int i = 1; i <= 8; ++i)
    {
        std::string previous = StrFormat("L%d", i - 1);
        std::string line = "Define L" + std::to_string(i) + " (" + previous;
        for (int n = 1; n < 8; ++n)
            line += ", " + previous;
        line += ")";
        growing += "\n" + line + ";";
        if (i == 4)
            fifth = line;
    }
    struct Case
    {
        std::string descriptor;
        std::string message;
        int line;
        std::string command;
    } cases[] = {
        {"Bogus 1;", "Unknown Command", 1, "Bogus 1"},
        {"\n'Define' X 1;", "Unknown Command", 2, "'Define' X 1"},
        {"CreateLayer;", "Invalid Number of Parameters", 1, "CreateLayer"},
        {"Define 1x 5;", "Invalid Paramater Type", 1, "Define 1x 5"},
        {"Define X (1, y);", "Unable to Dereference \"y\"", 1, "Define X (1, y)"},
        {layer + "LayerSetDrawMode Main 2;", "Invalid Paramater Type", 2,
         "LayerSetDrawMode Main 2"},
        {layer + "LayerSetAscent Main x;", "Invalid Paramater Type", 2, "LayerSetAscent Main x"},
        {layer + "LayerSetColorMult Main (1, 1, 1);", "Invalid Paramater Type", 2,
         "LayerSetColorMult Main (1, 1, 1)"},
        {layer + "LayerSetImageMap Main ('a') ((0, 0, 1, 1));", "Layer image not set", 2,
         "LayerSetImageMap Main ('a') ((0, 0, 1, 1))"},
        {layer + "LayerSetImage Main 'atlas.png';\nLayerSetImageMap Main ('a', 'b')\n  ((0, 0, 1, "
                 "1), (1, 0, 16, 8));",
         "Image rectangle out of bounds", 3,
         "LayerSetImageMap Main ('a', 'b')\n((0, 0, 1, 1), (1, 0, 16, 8))"},
        {layer + "LayerSetImage Main 'missing.png';", "Failed to Load Image", 2,
         "LayerSetImage Main 'missing.png'"},
        {layer + "LayerSetCharWidths Main ('a', 'b') (1);", "List Size Mismatch", 2,
         "LayerSetCharWidths Main ('a', 'b') (1)"},
        {layer + "LayerSetCharWidths Main (' ') (2147483647);", "Invalid Paramater Type", 2,
         "LayerSetCharWidths Main (' ') (2147483647)"},
        {layer + "LayerSetCharWidths Main ('a') (-65537);", "Invalid Paramater Type", 2,
         "LayerSetCharWidths Main ('a') (-65537)"},
        {"Define X 'open;", "Unterminated Single Quotes", 1, "Define X 'open;\nCreateLayer After;"},
        {"(x) 1;", "Missing Command", 1, "(x) 1"},
        {growing, "List Too Large", 5, fifth},
    };
    // The rectangle (1, 0, 16, 8) fails because it ends at 17 in an atlas 16 wide. A command
    // spread over two lines is reported at its first line, with the indent of the second removed.
    for (const Case& c : cases)
    {
        TempFolder folder;
        FontTestApp app;
        WriteSolidPng(folder.Path("atlas.png"), 16, 8);
        FontData* data = new FontData();
        data->Ref();
        // The extra command must never run, which shows that loading stops at the first failure.
        // In the case of the open quote it becomes part of the quoted text, so it appears in that
        // report.
        std::string path = folder.Write("font.txt", c.descriptor + "\nCreateLayer After;");
        EXPECT_TRUE(data->Load(&app, path));
        EXPECT_FALSE(data->mInitialized) << c.descriptor;
        EXPECT_EQ(data->mFontLayerMap.count("AFTER"), 0u) << c.descriptor;
        // Report reads the member, and this test doesn't go through the fixture's Load.
        mPath = path;
        ASSERT_FALSE(app.mFatalErrors.empty()) << c.descriptor;
        // Only the last message is compared, since one command can report more than once.
        EXPECT_EQ(app.mFatalErrors.back(), Report(c.message, c.line, c.command)) << c.descriptor;
        data->DeRef();
    }
}

// Eight layers of 200 glyphs, each with its map, widths and offsets from
// defines, stay within what a descriptor may copy.
TEST_F(FontDataTest, LargeFontsFitTheCopyBound)
{
    std::string chars;
    std::string widths;
    std::string offsets;
    // Codes 48 to 248 are 201 characters, and leaving out the backslash, which would escape the
    // closing quote, makes 200. The single quote, code 39, lies below the range.
    for (int c = 48, count = 0; count < 200; ++c)
    {
        if (c == '\\')
            continue;
        std::string sep = count++ == 0 ? "" : ", ";
        chars += sep + "'" + static_cast<char>(c) + "'";
        widths += sep + "0"; // glyphs of no width fit any atlas
        offsets += sep + "(1, 2)";
    }
    std::string descriptor = "Define Chars (" + chars + ");\nDefine Widths (" + widths +
                             ");\nDefine Offsets (" + offsets +
                             ");\nCreateHorzSpanRectList Rects (0, 0, 0, 4) Widths;\n";
    for (int layer = 0; layer < 8; ++layer)
    {
        std::string name = StrFormat("L%d", layer);
        descriptor += "CreateLayer " + name + "; LayerSetImage " + name + " 'atlas.png';\n" +
                      "LayerSetImageMap " + name + " Chars Rects;\n" + "LayerSetCharWidths " +
                      name + " Chars Widths;\n" + "LayerSetCharOffsets " + name +
                      " Chars Offsets;\n";
    }
    EXPECT_TRUE(Load(descriptor));
    // With lists counted too, the arguments of one layer come to 3 x 201 for Chars, 201 for
    // Widths, 1,001 for Rects and 601 for Offsets, 2,406 in all. Eight layers make 19,248, so the
    // floor of 15,000 shows that the descriptor really is a large one.
    EXPECT_GT(mData->mElementsMade, 15000u);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(mApp.mFatalErrors.empty()) << mApp.mFatalErrors.front();
}

// The failed lookup reports first, then the command is reported for its parameter, both with the
// same line and text.
TEST_F(FontDataTest, UndefinedLayerIsReportedTwice)
{
    EXPECT_FALSE(Load("LayerSetAscent Nope 3;"));
    EXPECT_EQ(
        mApp.mFatalErrors,
        (std::vector<std::string>{Report("Undefined Layer", 1, "LayerSetAscent Nope 3"),
                                  Report("Invalid Paramater Type", 1, "LayerSetAscent Nope 3")}));
}

// Names differ only in case, so they clash. The second layer is added to the list, but the name
// still leads to the first, which receives the ascent.
TEST_F(FontDataTest, DuplicateLayerNamesOnlyWarn)
{
    EXPECT_TRUE(Load("CreateLayer Main; CreateLayer main; LayerSetAscent MAIN 4;"));
    ASSERT_EQ(mApp.mFatalErrors.size(), 1u);
    EXPECT_EQ(mApp.mFatalErrors[0], Report("Layer Already Exists", 1, "CreateLayer main"));
    ASSERT_EQ(mData->mFontLayerList.size(), 2u); // the unnamed layer still draws
    EXPECT_EQ(mData->mFontLayerList.front().mAscent, 4);
}

// List sizes are compared before anything is applied, so 3 against 4 changes nothing. With equal
// sizes the pairs are applied one by one: 'a' is mapped before 'bc', which is not a single
// character, fails the load.
TEST_F(FontDataTest, PartialListsApplyTheGoodEntries)
{
    EXPECT_FALSE(Load("SetCharMap ('a', 'b', 'c') ('x', 'y', 'z', 'w');"));
    EXPECT_EQ(mData->mCharMap[static_cast<uint8_t>('a')], 'a');

    FontData* other = new FontData();
    other->Ref();
    std::string path = mFolder.Write("two.txt", "SetCharMap ('a', 'bc') ('x', 'y');");
    other->Load(&mApp, path);
    EXPECT_FALSE(other->mInitialized);
    EXPECT_EQ(other->mCharMap[static_cast<uint8_t>('a')], 'x');
    EXPECT_NE(mApp.mFatalErrors.back().find("Invalid Paramater Type"), std::string::npos);
    other->DeRef();
}

// The rectangle ends at 12 and 8, inside the 16x8 atlas, but not inside the 2x2 image set
// afterwards. The report names no line or command, so the text is built here and not by Report.
TEST_F(FontDataTest, GlyphsMustFitTheirFinalImage)
{
    EXPECT_FALSE(Load("CreateLayer Main; LayerSetImage Main 'atlas.png';\n"
                      "LayerSetImageMap Main ('a') ((4, 4, 8, 4));\n"
                      "LayerSetImage Main 'small.png';"));
    EXPECT_EQ(mApp.mFatalErrors.back(),
              "Font Descriptor Error in " + mPath + "\r\nImage rectangle out of bounds");
}

// A missing file leaves the font unloaded and free to try again. After a successful load, both
// ways of loading return false.
TEST_F(FontDataTest, LoadsOnceAndFailsQuietlyWithoutAFile)
{
    EXPECT_TRUE(mData->Load(&mApp, mFolder.Path("none.txt")));
    EXPECT_FALSE(mData->mInitialized);
    EXPECT_TRUE(mApp.mFatalErrors.empty());

    EXPECT_TRUE(Load("CreateLayer Main;"));
    EXPECT_FALSE(mData->Load(&mApp, mPath));
    EXPECT_FALSE(mData->LoadLegacy(nullptr, mPath));
}

// A widths file gives the width of the space, the ascent and then pairs of character and width.
// Glyphs lie side by side in the strip, so their widths may add up to 9 at most: 3 + 4 + 2 fits, 3
// + 4 + 3 does not. Reading stops at a zero byte, so the "d 7" after one doesn't count. The s
// suffix keeps the text behind that byte in the string.
TEST_F(FontDataTest, ReadsWidthsFiles)
{
    MemoryImage strip(&mApp);
    std::vector<uint32_t> pixels(9 * 12, 0xFFFFFFFF);
    strip.SetBits(pixels.data(), 9, 12);

    struct Case
    {
        std::string widths;
        bool loads;
    } cases[] = {
        {"5 10\nA 3\nb 4\nc 2\n", true},
        {"5 10 A 3 b 4 c 2 \0 d 7"s, true},
        {"5 10 A 3 b -4", false},
        {"5 10 A 3 b 4 c 3", false}, // beyond the strip
        {"65536 10 A 3", true},
        {"2147483647 10 A 3", false}, // a space no font needs
        {"", false},
    };
    for (const Case& c : cases)
    {
        FontData* data = new FontData();
        data->Ref();
        EXPECT_EQ(data->LoadLegacy(&strip, mFolder.Write("w.txt", c.widths)), c.loads) << c.widths;
        // Here the return value and mInitialized agree, unlike with Load.
        EXPECT_EQ(data->mInitialized, c.loads);
        data->DeRef();
    }

    FontData* data = new FontData();
    data->Ref();
    ASSERT_TRUE(data->LoadLegacy(&strip, mFolder.Write("w.txt", "5 10 A 3 b 4\0 d 2"s)));
    FontLayer& layer = *data->mFontLayerMap.at("");
    // The layer uses the caller's image itself, so strip has to outlive the font.
    EXPECT_EQ(layer.GetImage(), &strip);
    EXPECT_EQ(layer.mAscent, 10);
    EXPECT_EQ(layer.mHeight, 12);
    EXPECT_EQ(layer.mCharData[' '].mWidth, 5);
    EXPECT_EQ(layer.mCharData['A'].mImageRect, Rect(0, 0, 3, 12));
    // Starts at 3, where 'A' ends, and takes the full height of the strip.
    EXPECT_EQ(layer.mCharData['b'].mImageRect, Rect(3, 0, 4, 12));
    EXPECT_EQ(layer.mCharData['d'].mWidth, 0); // after the zero byte
    // A letter without a glyph is mapped to its other case if that has one: 'a' to 'A' and 'B' to
    // 'b'. With neither case in the file, 'C' stays as it is.
    EXPECT_EQ(data->mCharMap[static_cast<uint8_t>('a')], 'A');
    EXPECT_EQ(data->mCharMap[static_cast<uint8_t>('B')], 'b');
    EXPECT_EQ(data->mCharMap[static_cast<uint8_t>('C')], 'C');
    data->DeRef();
}
