/*
 * Builds small data files by hand in a temporary folder and compares them, byte for byte or field
 * by field, with what CEngineResource writes and reads. Descriptor() and WriteDescriptor() put a
 * usable descriptor in the data folder, and the resource built from it takes its text table from
 * that same folder at once, so a test must write its files before building the resource. Image
 * lists are read later, by LoadImageList, and the last one asked for stays in memory. Failures
 * show up as zero headers, null pointers, untouched counts and log lines.
 */
#include "game/shell/CEngineResource.h"
#include "game/shell/DataFields.h"
#include "tests/game/shell/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FileBytes;

namespace
{

// The bytes of a text table, laid out by hand.
std::string TextTable(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The layout is the magic, a four-byte count, then 150 bytes for each entry: 21 for the key
    // and 129 for the text. One entry therefore gives a file of 4 + 4 + 150 = 158 bytes.
    FileBytes bytes;
    bytes.Magic().Int(static_cast<int32_t>(entries.size()));
    for (const auto& [key, text] : entries)
        bytes.Text(key, 21).Text(text, 129);
    return bytes.Str();
}

// One image-list record, laid out by hand.
std::string ImageRecord(const std::string& name, int32_t mode, int32_t x, int32_t width, int32_t y,
                        int32_t height, const std::string& file, int32_t frames, int32_t delay)
{
    // A record takes 4 + 24 + 5 * 4 + 68 + 2 * 4 = 124 bytes. The four leading bytes are not zero,
    // so a writer that dropped or cleared them would fail the comparison with this record.
    return FileBytes()
        .Raw("\x01\x02\x03\x04")
        .Text(name, 24)
        .Int(mode)
        .Int(x)
        .Int(width)
        .Int(y)
        .Int(height)
        .Text(file, 68)
        .Int(frames)
        .Int(delay)
        .Str();
}

// The registry prefix carries its own trailing backslash because the key is the prefix followed
// directly by the product name. The text table name has no folder and no extension: "texts" leads
// to data/texts.qxt beside the descriptor.
CEngineHeader Header()
{
    CEngineHeader header;
    header.mWidth = 800;
    header.mHeight = 600;
    SetFieldText(header.mProductName, sizeof(header.mProductName), "Birds");
    SetFieldText(header.mProductVersion, sizeof(header.mProductVersion), "1.0.3");
    SetFieldText(header.mRegistryPrefix, sizeof(header.mRegistryPrefix), "Vela\\");
    SetFieldText(header.mTextTableName, sizeof(header.mTextTableName), "texts");
    return header;
}

// Each test gets a new folder, so files written by one test can't be found by another.
// Descriptor() only forms the path; the file exists once WriteDescriptor() or a test has written
// it.
class EngineResourceTest : public ::testing::Test
{
protected:
    TempFolder mFolder;

    std::string Descriptor() const { return mFolder.Path("data/birds.qxm"); }
    // An ASSERT in a helper leaves the helper alone. The calling test runs on after a failure
    // here, and its later checks then fail too.
    void WriteDescriptor()
    {
        mFolder.MakeFolder("data");
        ASSERT_TRUE(CEngineResource::SaveDescriptor(Descriptor().c_str(), Header()));
    }
};

} // namespace

TEST_F(EngineResourceTest, TheDescriptorIsWrittenAndReadAtItsOffsets)
{
    WriteDescriptor();
    const std::string bytes = mFolder.Read("data/birds.qxm");
    // The magic stands outside the header's own offsets, which is why the checks below add 4 to
    // each: the table name at 602 with its 22 bytes ends exactly at 624.
    ASSERT_EQ(bytes.size(), 4u + 624u);
    EXPECT_EQ(bytes.substr(0, 4), "BIRD");
    EXPECT_EQ(bytes.substr(4, 8), FileBytes().Int(800).Int(600).Str());
    // Six bytes are compared for a five-letter name, so the terminating zero is checked as well.
    EXPECT_EQ(bytes.substr(4 + 8, 6), std::string("Birds\0", 6));
    EXPECT_EQ(bytes.substr(4 + 29, 6), std::string("1.0.3\0", 6));
    EXPECT_EQ(bytes.substr(4 + 71, 6), std::string("Vela\\\0", 6));
    EXPECT_EQ(bytes.substr(4 + 602, 22), FileBytes().Text("texts", 22).Str());

    // The table has to be on disk before the resource is built, since the constructor is what
    // reads it.
    mFolder.Write("data/texts.qxt", TextTable({{"exit_dlg", "Quit?"}}));
    CEngineResource resource(Descriptor().c_str());
    EXPECT_EQ(resource.mHeader.mWidth, 800);
    EXPECT_EQ(resource.mHeader.mHeight, 600);
    EXPECT_EQ(resource.GetWindowTitle(), "Birds - 1.0.3");
    EXPECT_EQ(resource.GetRegistryKey(), "Vela\\Birds");
    EXPECT_STREQ(resource.GetText("exit_dlg"), "Quit?");
}

TEST_F(EngineResourceTest, TheBaseDirectoryEndsAtTheLastSlashOrElseBackslash)
{
    // A slash wins even when a backslash comes after it: "a/b\c.qxm" gives "a/", not "a/b\".
    // Backslashes count only in a path without any slash, and a bare file name gives an empty
    // base. No file needs to exist at these paths, as the directory is worked out from the text
    // alone.
    const std::pair<const char*, const char*> cases[] = {
        {"data/birds.qxm", "data/"},
        {"a\\b\\c.qxm", "a\\b\\"},
        {"a/b\\c.qxm", "a/"},
        {"birds.qxm", ""},
    };
    for (const auto& [path, base] : cases)
    {
        CEngineResource resource(path);
        EXPECT_STREQ(resource.mBaseDirectory, base) << path;
        EXPECT_STREQ(resource.mDescriptorPath, path);
    }
}

TEST_F(EngineResourceTest, TextsAreFoundByTheirExactKeyFirstEntryFirst)
{
    WriteDescriptor();
    ASSERT_TRUE(CEngineResource::SaveTextTable(mFolder.Path("data/texts.qxt").c_str(),
                                               []
                                               {
                                                   // The key "stage_name" is stored twice on purpose.
                                                   // Saving must keep both entries in their order,
                                                   // while a lookup must stop at the first.
                                                   std::vector<CTextTableEntry> table(4);
                                                   table[0].Set("stage_name", "Stage");
                                                   table[1].Set("razdel", " ");
                                                   table[2].Set("stage_name", "Second");
                                                   table[3].Set("empty", "");
                                                   return table;
                                               }()));
    EXPECT_EQ(
        mFolder.Read("data/texts.qxt"),
        TextTable(
            {{"stage_name", "Stage"}, {"razdel", " "}, {"stage_name", "Second"}, {"empty", ""}}));

    CEngineResource resource(Descriptor().c_str());
    EXPECT_STREQ(resource.GetText("stage_name"), "Stage");
    EXPECT_STREQ(resource.GetText("razdel"), " ");
    // An empty text is a found text. Callers can tell it from a missing key, which gives null.
    EXPECT_STREQ(resource.GetText("empty"), "");
    // A shorter key, another letter case and a longer key must all miss, so neither prefix
    // matching nor case folding will do.
    EXPECT_EQ(resource.GetText("stage"), nullptr);
    EXPECT_EQ(resource.GetText("Stage_Name"), nullptr);
    EXPECT_EQ(resource.GetText("stage_name_x"), nullptr);
}

TEST_F(EngineResourceTest, MissingFilesGiveAZeroHeaderAndNoTexts)
{
    {
        CEngineResource resource(Descriptor().c_str());
        EXPECT_EQ(resource.mHeader.mWidth, 0);
        EXPECT_STREQ(resource.mHeader.mProductName, "");
        // The title is still joined from its two parts when both are empty, which leaves only the
        // separator.
        EXPECT_EQ(resource.GetWindowTitle(), " - ");
        EXPECT_TRUE(resource.mTextTable.empty());
    }
    WriteDescriptor();
    // With the descriptor present and the table still missing, the header is filled and only the
    // texts are lost.
    CEngineResource resource(Descriptor().c_str());
    EXPECT_EQ(resource.mHeader.mWidth, 800);
    EXPECT_EQ(resource.GetText("exit_dlg"), nullptr);
}

TEST_F(EngineResourceTest, ATextTableNameThatIsAPathIsNotFollowed)
{
    // Real tables are placed above the data folder and in its subfolder, so that a name such as
    // "../texts" or "sub/texts" would find a readable file if it were followed. Without them the
    // test would pass merely because nothing was there.
    mFolder.MakeFolder("data/sub");
    std::vector<CTextTableEntry> table(1);
    table[0].Set("key", "text");
    ASSERT_TRUE(CEngineResource::SaveTextTable(mFolder.Path("texts.qxt").c_str(), table));
    ASSERT_TRUE(CEngineResource::SaveTextTable(mFolder.Path("data/sub/texts.qxt").c_str(), table));
    for (const char* name : {"../texts", "..\\texts", "sub/texts", "sub\\texts", "c:texts", ""})
    {
        CEngineHeader header = Header();
        SetFieldText(header.mTextTableName, sizeof(header.mTextTableName), name);
        ASSERT_TRUE(CEngineResource::SaveDescriptor(Descriptor().c_str(), header));
        CEngineResource resource(Descriptor().c_str());
        // Refusing the table name doesn't cost the descriptor: its other fields are still used.
        EXPECT_EQ(resource.mHeader.mWidth, 800) << name;
        EXPECT_TRUE(resource.mTextTable.empty()) << name;
    }
}

TEST_F(EngineResourceTest, ImageListsAreReadOnceUntilAnotherListIsAskedFor)
{
    WriteDescriptor();
    const std::string first = ImageRecord("menu_logo", 2, 10, 20, 30, 40, "images/logo", 4, 5);
    const std::string second = ImageRecord("btn_small", 1, 1, 2, 3, 4, "images/btn", 1, 1);
    // After the magic come 2 * 124 + 50 = 298 bytes. Whole records are counted, so 298 / 124 gives
    // 2 and the last 50 bytes are left over.
    mFolder.Write("data/menu.qxi", "BIRD" + first + second + std::string(50, 'x'));
    mFolder.Write("data/other.qxi", "BIRD" + second);

    CEngineResource resource(Descriptor().c_str());
    int32_t count = -1;
    const CImageListEntry* entries = resource.LoadImageList("menu", &count);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(count, 2); // the trailing partial record is ignored
    EXPECT_STREQ(entries[0].mName, "menu_logo");
    EXPECT_EQ(entries[0].mMode, 2);
    EXPECT_EQ(entries[0].mX, 10);
    EXPECT_EQ(entries[0].mWidth, 20);
    EXPECT_EQ(entries[0].mY, 30);
    EXPECT_EQ(entries[0].mHeight, 40);
    EXPECT_STREQ(entries[0].mImageFile, "images/logo");
    EXPECT_EQ(entries[0].mFrameCount, 4);
    EXPECT_EQ(entries[0].mFrameDelay, 5);
    EXPECT_STREQ(entries[1].mName, "btn_small");

    // Asked again at once, the list comes from memory: the file's change is not seen.
    mFolder.Write("data/menu.qxi", "BIRD" + second);
    // The pointer is taken again after each call, because loading another list replaces the one
    // held in memory.
    entries = resource.LoadImageList("menu", &count);
    ASSERT_EQ(count, 2);
    // One list is remembered, not one for each name. Asking for "other" pushes "menu" out, so the
    // next request for "menu" goes back to the file and finds its single record.
    ASSERT_TRUE(resource.LoadImageList("other", &count));
    EXPECT_EQ(count, 1);
    entries = resource.LoadImageList("menu", &count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(entries[0].mName, "btn_small");

    // The 7 is a marker: a failed load must return null and leave the caller's count as it was.
    count = 7;
    EXPECT_EQ(resource.LoadImageList("missing", &count), nullptr);
    EXPECT_EQ(count, 7);
    // A list of no records is a successful load. It gives a pointer that is not null and a count
    // of 0, so null can be kept as the sign of failure.
    mFolder.Write("data/empty.qxi", "BIRD");
    EXPECT_NE(resource.LoadImageList("empty", &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(EngineResourceTest, ImageListsAreWrittenAsStoredAndRefusedWhenUnreadable)
{
    const std::string record = ImageRecord("stolb_left", 4, -5, 101, 7, 300, "a/b.png", 3, 2);
    CImageListEntry entry;
    // Decode gets a pointer and no size, so the caller must supply a whole record of 124 bytes.
    entry.Decode(reinterpret_cast<const uint8_t*>(record.data()));
    const std::string path = mFolder.Path("list.qxi");
    ASSERT_TRUE(CEngineResource::SaveImageList(path.c_str(), {entry, entry}));
    EXPECT_EQ(mFolder.Read("list.qxi"), "BIRD" + record + record);

    // The limit is 401 records. The writer refuses 402, just as the reader does, so that it can't
    // produce a list that could not be loaded again.
    std::vector<CImageListEntry> tooMany(402, entry);
    EXPECT_FALSE(CEngineResource::SaveImageList(path.c_str(), tooMany));
    tooMany.resize(401);
    EXPECT_TRUE(CEngineResource::SaveImageList(path.c_str(), tooMany));
    // Whatever a list reads, it writes back.
    entry.mMode = 0;
    entry.mFrameCount = 0;
    EXPECT_TRUE(CEngineResource::SaveImageList(path.c_str(), {entry}));
}

TEST_F(EngineResourceTest, EveryFileThatCannotBeReadIsLoggedWithItsReason)
{
    const struct
    {
        const char* name;
        // The word "ok" asks for a valid descriptor from WriteDescriptor(); other text is written
        // to the file as its raw bytes.
        std::string descriptor; // empty: none
        std::string table;      // empty: none
        std::vector<std::string> logged;
    } cases[] = {
        {"no descriptor", "", "", {"Cannot read " + Descriptor() + ": No such file or directory"}},
        {"descriptor without its magic",
         "BARD" + std::string(624, '\0'),
         "",
         {"Cannot read " + Descriptor() + ": the file is damaged"}},
        {"descriptor cut short",
         "BIRD" + std::string(100, '\0'),
         "",
         {"Cannot read " + Descriptor() + ": the file is damaged"}},
        {"no text table",
         "ok",
         "",
         {"Cannot read " + mFolder.Path("data/texts.qxt") + ": No such file or directory"}},
        {"text table counting beyond its end",
         "ok",
         FileBytes().Magic().Int(3).Str(),
         {"Cannot read " + mFolder.Path("data/texts.qxt") + ": the file is damaged"}},
        {"all well", "ok", TextTable({{"a", "b"}}), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mFolder.MakeFolder("data");
        // Both files of the previous case must go first, or a case that expects a missing file
        // would find an old one. Removing a file that isn't there is no error.
        std::filesystem::remove(Descriptor());
        std::filesystem::remove(mFolder.Path("data/texts.qxt"));
        if (c.descriptor == "ok")
            WriteDescriptor();
        else if (!c.descriptor.empty())
            mFolder.Write("data/birds.qxm", c.descriptor);
        if (!c.table.empty())
            mFolder.Write("data/texts.qxt", c.table);
        // The vector is declared before the resource because the log function refers to it and
        // must not outlive it.
        std::vector<std::string> logged;
        CEngineResource resource(Descriptor().c_str(),
                                 [&](const std::string& line) { logged.push_back(line); });
        // The whole vector is compared, so extra lines fail as well. A missing descriptor must
        // give one line, with no second one about a text table.
        EXPECT_EQ(logged, c.logged);
    }

    // An image list: more records than a list holds, so larger than its format, then
    // missing.
    WriteDescriptor();
    // 402 records make 4 + 402 * 124 = 49852 bytes, one record more than a list may hold. The
    // refusal is for size, so the records' contents play no part in it.
    std::string records;
    for (int32_t i = 0; i < 402; ++i)
        records += ImageRecord("a", 4, 0, 1, 0, 1, "", -1, 0);
    mFolder.Write("data/main.qxi", "BIRD" + records);
    // The last case above left its text table in the folder, so building this resource logs
    // nothing and the vector holds only the two image-list failures.
    std::vector<std::string> logged;
    CEngineResource resource(Descriptor().c_str(),
                             [&](const std::string& line) { logged.push_back(line); });
    int32_t count = 0;
    EXPECT_EQ(resource.LoadImageList("main", &count), nullptr);
    EXPECT_EQ(resource.LoadImageList("none", &count), nullptr);
    EXPECT_EQ(logged,
              (std::vector<std::string>{
                  "Cannot read " + mFolder.Path("data/main.qxi") + ": the file is too large",
                  "Cannot read " + mFolder.Path("data/none.qxi") + ": No such file or directory"}));
}
