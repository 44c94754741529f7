#include "game/shell/CDataFile.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"

#include "framework/app/VelaAppBase.h"
#include "tests/game/shell/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FileBytes;

namespace
{

std::string ProfileRecord(const std::string& name)
{
    FileBytes bytes;
    bytes.Text(name, 12).Byte(1).Byte(1).Byte(1).Byte(0).Float(0.5f).Float(0.7f);
    for (int32_t value : {0, 0, 1, 1, 1, 1, 0, 3, 0})
        bytes.Int(value).Int(value).Int(value);
    return bytes.Zeros(3 + 3 + 3 * 64 + 2).Int(1).Int(1).Int(1).Str();
}

std::string ProfileFile(const std::string& record)
{
    return FileBytes().Int(1).Text("p", 12).Str() + record;
}

// The record with four bytes at the offset replaced.
std::string Patched(std::string record, size_t offset, const std::string& bytes)
{
    return record.replace(offset, bytes.size(), bytes);
}

std::string ImageRecord(int32_t mode, int32_t frames)
{
    return FileBytes()
        .Zeros(4)
        .Text("entry", 24)
        .Int(mode)
        .Int(0)
        .Int(1)
        .Int(0)
        .Int(1)
        .Text("", 68)
        .Int(frames)
        .Int(1)
        .Str();
}

std::string Repeat(const std::string& bytes, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += bytes;
    return result;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(DamagedFiles, DamagedPlayerFilesReadAsMissingAndAreKeptAside)
{
    const std::string good = ProfileRecord("p");
    const std::pair<const char*, std::string> profiles[] = {
        {"shorter than its header", FileBytes().Int(1).Zeros(6).Str()},
        {"negative count", FileBytes().Int(-1).Text("p", 12).Str() + good},
        {"count beyond the records", FileBytes().Int(2).Text("p", 12).Str() + good},
        {"huge count", FileBytes().Int(0x7FFFFFFF).Text("p", 12).Str() + good},
        {"a record cut short", ProfileFile(good).substr(0, 16 + 343)},
        {"music volume NaN", ProfileFile(Patched(good, 16, FileBytes().Float(kNaN).Str()))},
        {"sound volume above 1", ProfileFile(Patched(good, 20, FileBytes().Float(1.5f).Str()))},
        {"current map 5", ProfileFile(Patched(good, 24 + 4, FileBytes().Int(5).Str()))},
        {"highest map -1", ProfileFile(Patched(good, 36, FileBytes().Int(-1).Str()))},
        {"current stage 0", ProfileFile(Patched(good, 48 + 8, FileBytes().Int(0).Str()))},
        {"current level 11", ProfileFile(Patched(good, 60, FileBytes().Int(11).Str()))},
        {"furthest stage 6", ProfileFile(Patched(good, 72, FileBytes().Int(6).Str()))},
        {"furthest level 0", ProfileFile(Patched(good, 84, FileBytes().Int(0).Str()))},
        {"difficulty 3", ProfileFile(Patched(good, 332 + 8, FileBytes().Int(3).Str()))},
    };
    for (const auto& [name, bytes] : profiles)
    {
        SCOPED_TRACE(name);
        TempFolder folder;
        folder.Write("profile.dat", bytes);
        CProfileList list;
        DataFileLastError = 0;
        EXPECT_FALSE(list.Load(folder.Path("profile.dat").c_str()));
        EXPECT_EQ(DataFileLastError, kDataFileFormatError);
        EXPECT_TRUE(list.mProfiles.empty());
        EXPECT_EQ(list.mCount, 0);
        EXPECT_EQ(list.GetCurrent(), nullptr);
        EXPECT_EQ(folder.Read("profile.dat.bad"), bytes);
        // The game goes on with a new profile; its save leaves the damaged copy alone.
        ASSERT_TRUE(list.Create("new"));
        ASSERT_TRUE(list.Save());
        EXPECT_EQ(folder.Read("profile.dat.bad"), bytes);
    }
    // The undamaged record reads.
    TempFolder folder;
    folder.Write("profile.dat", ProfileFile(good));
    CProfileList list;
    EXPECT_TRUE(list.Load(folder.Path("profile.dat").c_str()));
    EXPECT_FALSE(folder.Exists("profile.dat.bad"));

    const std::pair<const char*, std::string> scores[] = {
        {"shorter than its counts", FileBytes().Int(0).Int(0).Str()},
        {"negative count", FileBytes().Int(0).Int(-1).Int(1).Text("a", 12).Int(5).Str()},
        {"counts beyond the entries", FileBytes().Int(1).Int(0).Int(1).Text("a", 12).Int(5).Str()},
        {"counts that overflow together",
         FileBytes().Int(0x7FFFFFFF).Int(0x7FFFFFFF).Int(0x7FFFFFFF).Str()},
    };
    for (const auto& [name, bytes] : scores)
    {
        SCOPED_TRACE(name);
        TempFolder folder;
        folder.Write("highscore.dat", bytes);
        CHighScoreTable table(&list);
        DataFileLastError = 0;
        EXPECT_FALSE(table.Load(folder.Path("highscore.dat").c_str()));
        EXPECT_EQ(DataFileLastError, kDataFileFormatError);
        for (const auto& modeList : table.mLists)
            EXPECT_TRUE(modeList.empty());
        EXPECT_EQ(folder.Read("highscore.dat.bad"), bytes);
    }
}

TEST(DamagedFiles, DamagedDataFilesReadAsMissing)
{
    TempFolder folder;
    CEngineHeader header;
    header.mWidth = 800;
    std::snprintf(header.mTextTableName, sizeof(header.mTextTableName), "texts");
    ASSERT_TRUE(CEngineResource::SaveDescriptor(folder.Path("birds.qxm").c_str(), header));
    const std::string descriptor = folder.Read("birds.qxm");
    const std::string entry = FileBytes().Text("key", 21).Text("text", 129).Str();

    const std::pair<const char*, std::string> tables[] = {
        {"shorter than its count", "BIRD\x01"},
        {"negative count", FileBytes().Magic().Int(-1).Str() + entry},
        {"count beyond the entries", FileBytes().Magic().Int(2).Str() + entry},
        {"huge count", FileBytes().Magic().Int(0x7FFFFFFF).Str() + entry},
    };
    for (const auto& [name, bytes] : tables)
    {
        SCOPED_TRACE(name);
        folder.Write("texts.qxt", bytes);
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        EXPECT_EQ(resource.mHeader.mWidth, 800);
        EXPECT_TRUE(resource.mTextTable.empty());
        EXPECT_EQ(resource.GetText("key"), nullptr);
    }

    folder.Write("birds.qxm", descriptor.substr(0, descriptor.size() - 1));
    {
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        EXPECT_EQ(resource.mHeader.mWidth, 0);
        EXPECT_STREQ(resource.mHeader.mTextTableName, "");
    }
    folder.Write("birds.qxm", descriptor);

    VelaAppBase app;
    const std::string tooMany = "BIRD" + Repeat(ImageRecord(1, 1), 402);
    folder.Write("list.qxi", tooMany);
    {
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        int32_t count = -1;
        EXPECT_EQ(resource.LoadImageList("list", &count), nullptr);
        EXPECT_EQ(count, -1);
        CEngineImageBase images(&resource, &app);
        EXPECT_TRUE(images.Load("list"));
        EXPECT_EQ(images.mCount, 0);
    }

    // Any mode and frame count is read; the list guards the rows it cuts.
    const struct
    {
        const char* name;
        std::string bytes;
        int32_t count;
    } readable[] = {
        {"zero-filled records and a partial one", "BIRD" + std::string(2 * 124 + 50, '\0'), 2},
        {"an animation of no frames", "BIRD" + ImageRecord(1, 0) + ImageRecord(2, 0), 2},
        {"a ping-pong of -1 frames", "BIRD" + ImageRecord(4, -1), 1},
        {"an unknown mode of no frames", "BIRD" + ImageRecord(0, 0), 1},
        {"more frames than a cel grid holds", "BIRD" + ImageRecord(3, 16385), 1},
    };
    int32_t index = 0;
    for (const auto& c : readable)
    {
        SCOPED_TRACE(c.name);
        const std::string list = "read" + std::to_string(index++);
        folder.Write(list + ".qxi", c.bytes);
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        int32_t count = -1;
        EXPECT_NE(resource.LoadImageList(list.c_str(), &count), nullptr);
        EXPECT_EQ(count, c.count);
        CEngineImageBase images(&resource, &app);
        EXPECT_TRUE(images.Load(list.c_str()));
        EXPECT_EQ(images.mCount, c.count);
    }
    folder.Write("full.qxi", "BIRD" + Repeat(ImageRecord(1, 0), 401));
    CEngineResource resource(folder.Path("birds.qxm").c_str());
    int32_t count = 0;
    EXPECT_NE(resource.LoadImageList("full", &count), nullptr);
    EXPECT_EQ(count, 401);
}

TEST(DamagedFiles, TextFieldsEndInsideTheirSize)
{
    const std::string table =
        FileBytes().Magic().Int(1).Raw(std::string(21, 'k')).Raw(std::string(129, 't')).Str();
    std::vector<CTextTableEntry> entries;
    ASSERT_TRUE(CEngineResource::ReadTextTable(reinterpret_cast<const uint8_t*>(table.data()),
                                               static_cast<int32_t>(table.size()), &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::string(entries[0].mKey), std::string(20, 'k'));
    EXPECT_EQ(std::string(entries[0].mText), std::string(128, 't'));

    std::string record = ProfileRecord("");
    record.replace(0, 12, std::string(12, 'n'));
    record.replace(138, 64, std::string(64, 's'));
    const std::string file = FileBytes().Int(1).Raw(std::string(12, 'n')).Str() + record;
    CProfileList list;
    ASSERT_TRUE(list.Read(reinterpret_cast<const uint8_t*>(file.data()),
                          static_cast<int32_t>(file.size())));
    ASSERT_NE(list.GetCurrent(), nullptr);
    EXPECT_EQ(std::string(list.GetCurrent()->mName), std::string(11, 'n'));
    EXPECT_EQ(std::string(list.GetCurrent()->mSavedGame[0]), std::string(63, 's'));
}

TEST(DamagedFiles, EveryCutAndFlippedByteIsReadSafely)
{
    CProfileList profiles;
    CHighScoreTable scores(&profiles);
    const std::string entry = FileBytes().Text("key", 21).Text("text", 129).Str();
    struct Reader
    {
        const char* name;
        std::string valid;
        std::function<bool(const uint8_t*, int32_t)> read;
    };
    const Reader readers[] = {
        {"descriptor", FileBytes().Magic().Zeros(624).Str(),
         [](const uint8_t* bytes, int32_t size)
         {
             CEngineHeader header;
             return CEngineResource::ReadDescriptor(bytes, size, &header);
         }},
        {"text table", FileBytes().Magic().Int(2).Str() + entry + entry,
         [](const uint8_t* bytes, int32_t size)
         {
             std::vector<CTextTableEntry> table;
             return CEngineResource::ReadTextTable(bytes, size, &table);
         }},
        {"image list", "BIRD" + ImageRecord(2, 3) + ImageRecord(4, 2),
         [](const uint8_t* bytes, int32_t size)
         {
             std::vector<CImageListEntry> list;
             return CEngineResource::ReadImageList(bytes, size, &list);
         }},
        {"profiles",
         FileBytes().Int(2).Text("b", 12).Str() + ProfileRecord("a") + ProfileRecord("b"),
         [&](const uint8_t* bytes, int32_t size) { return profiles.Read(bytes, size); }},
        {"high scores",
         FileBytes().Int(1).Int(1).Int(0).Text("a", 12).Int(5).Text("b", 12).Int(3).Str(),
         [&](const uint8_t* bytes, int32_t size) { return scores.Read(bytes, size); }},
    };
    std::mt19937 random(12345);
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        const auto readExactly = [&](const std::string& bytes)
        {
            // A buffer of exactly the file's size, so that any read past it is caught.
            std::vector<uint8_t> buffer(bytes.begin(), bytes.end());
            return reader.read(buffer.empty() ? nullptr : buffer.data(),
                               static_cast<int32_t>(buffer.size()));
        };
        EXPECT_TRUE(readExactly(reader.valid));
        for (size_t size = 0; size < reader.valid.size(); ++size)
            readExactly(reader.valid.substr(0, size));
        for (int round = 0; round < 300; ++round)
        {
            std::string bytes = reader.valid;
            for (int flip = 0; flip < 4; ++flip)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            readExactly(bytes);
        }
    }
}
