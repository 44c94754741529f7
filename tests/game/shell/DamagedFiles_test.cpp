/*
 * Feeds damaged, oversized and randomly altered files to the readers of profiles, scores,
 * descriptors, text tables, image lists, levels and saved games. Records are built by hand and
 * then patched at known offsets, so a refusal can be traced to one value. A refused file must read
 * as missing, and DataFileLastError and DataFileLastFailure() must tell why; both are shared by
 * the readers, so most tests clear the error before a load. Player files are also set aside under
 * a .bad name, since they can't be replaced. The last test calls the Read functions directly on
 * memory.
 */
#include "game/play/CLevelData.h"
#include "game/play/CSavedGame.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/SavedGameName.h"

#include "framework/app/VelaAppBase.h"
#include "tests/game/shell/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Vela;
using Vela::Testing::FileBytes;

namespace
{

// A record of 344 bytes whose values are all in range. Groups of three values start at 24 and
// follow every 12 bytes: current map 24, highest map 36, current stage 48, current level 60,
// furthest stage 72, furthest level 84, score 96, lives 108 and gold 120. The difficulties stand
// at 332.
std::string ProfileRecord(const std::string& name)
{
    FileBytes bytes;
    bytes.Text(name, 12).Byte(1).Byte(1).Byte(1).Byte(0).Float(0.5f).Float(0.7f);
    for (int32_t value : {0, 0, 1, 1, 1, 1, 0, 3, 0})
        bytes.Int(value).Int(value).Int(value);
    return bytes.Zeros(3 + 3 + 3 * 64 + 2).Int(1).Int(1).Int(1).Str();
}

// One record behind a header of 4 + 12 = 16 bytes. Offsets given to Patched count from the record,
// so they are applied before this header is added.
std::string ProfileFile(const std::string& record)
{
    return FileBytes().Int(1).Text("p", 12).Str() + record;
}

// The record with four bytes at the offset replaced.
std::string Patched(std::string record, size_t offset, const std::string& bytes)
{
    // As many bytes are taken out as are put in, so the length stays the same and only the value
    // can be the cause of a refusal.
    return record.replace(offset, bytes.size(), bytes);
}

// Mode and frame count can be chosen; the rest is fixed. The record takes 124 bytes.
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

// NaN makes every ordered comparison false. A range check that asks whether the volume is below 0
// or above 1 would let it pass, so it needs a case of its own.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(DamagedFiles, DamagedPlayerFilesReadAsMissingAndAreKeptAside)
{
    const std::string good = ProfileRecord("p");
    // The first five cases break the size of the file, the others a single value. A count of
    // 0x7FFFFFFF times 344 bytes doesn't fit in 32 bits, so the size check must not wrap around.
    // Where an offset has + 4 or + 8, the value of mode 1 or 2 is damaged, which shows that all
    // three are checked and not just the first. The score 2147483000 leaves only 647 points before
    // an int32 overflows.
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
        {"a score beyond play", ProfileFile(Patched(good, 96, FileBytes().Int(2147483000).Str()))},
        {"a negative score", ProfileFile(Patched(good, 96 + 4, FileBytes().Int(-1).Str()))},
        {"lives beyond play", ProfileFile(Patched(good, 108, FileBytes().Int(0x7FFFFFFF).Str()))},
        {"negative lives", ProfileFile(Patched(good, 108 + 8, FileBytes().Int(-3).Str()))},
        {"twenty gold pieces", ProfileFile(Patched(good, 120, FileBytes().Int(20).Str()))},
    };
    for (const auto& [name, bytes] : profiles)
    {
        SCOPED_TRACE(name);
        // A folder for each case keeps the name profile.dat.bad free; in a shared folder the later
        // copies would get numbered names.
        TempFolder folder;
        folder.Write("profile.dat", bytes);
        CProfileList list;
        // The error is global and would otherwise still hold the value from the case before.
        DataFileLastError = 0;
        EXPECT_FALSE(list.Load(folder.Path("profile.dat").c_str()));
        EXPECT_EQ(DataFileLastError, kDataFileFormatError);
        EXPECT_TRUE(list.mProfiles.empty());
        EXPECT_EQ(list.mCount, 0);
        EXPECT_EQ(list.GetCurrent(), nullptr);
        // The copy must match byte for byte, so that nothing of the player's file is lost.
        EXPECT_EQ(folder.Read("profile.dat.bad"), bytes);
        // The game goes on with a new profile; its save leaves the damaged copy alone.
        ASSERT_TRUE(list.Create("new"));
        ASSERT_TRUE(list.Save());
        EXPECT_EQ(folder.Read("profile.dat.bad"), bytes);
    }
    // The undamaged record reads.
    TempFolder folder;
    // The same record without a patch must load. Otherwise the cases above could be refused for a
    // fault in the helper and prove nothing.
    folder.Write("profile.dat", ProfileFile(good));
    CProfileList list;
    EXPECT_TRUE(list.Load(folder.Path("profile.dat").c_str()));
    EXPECT_FALSE(folder.Exists("profile.dat.bad"));

    // Counts must be checked one by one as well as together: 0, -1 and 1 add up to 0, which would
    // fit in the file. Three times 0x7FFFFFFF is 6442450941, far beyond an int32, so the sum needs
    // a wider type.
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
        // No list may keep entries from a file that was refused, not even those read before the
        // fault was found.
        for (const auto& modeList : table.mLists)
            EXPECT_TRUE(modeList.empty());
        EXPECT_EQ(folder.Read("highscore.dat.bad"), bytes);
    }
}

TEST(DamagedFiles, ARefusedPlayerFileNamesItsRecordAndNeverReplacesAnEarlierCopy)
{
    TempFolder folder;
    const std::string path = folder.Path("profile.dat");
    // Offset 72 holds the furthest stage of mode 0, and 6 is out of its range.
    const std::string bob = Patched(ProfileRecord("Bob"), 72, FileBytes().Int(6).Str());
    // One file with a bad record between two good ones, one with a volume of 2.0, and one that
    // counts seven players but holds none.
    const std::string files[] = {
        FileBytes().Int(3).Text("Ann", 12).Str() + ProfileRecord("Ann") + bob + ProfileRecord("Cy"),
        ProfileFile(Patched(ProfileRecord("Dee"), 16, FileBytes().Float(2.0f).Str())),
        FileBytes().Int(7).Text("p", 12).Str(),
    };
    // Players are numbered from 1, and the name is given as well, so the message points to one
    // record. When the size is wrong, no single record is to blame and the message gives the count
    // instead.
    const char* const reasons[] = {
        "player 2 of 3 (\"Bob\") has values the game cannot use",
        "player 1 of 1 (\"Dee\") has values the game cannot use",
        "the file does not hold the 7 players it counts",
    };
    // The first free name is taken: .bad, then .bad.1, then .bad.2.
    const char* const kept[] = {"profile.dat.bad", "profile.dat.bad.1", "profile.dat.bad.2"};
    // All three rounds share one folder, because the test is about copies that pile up. A new list
    // each time keeps the rounds otherwise apart.
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        folder.Write("profile.dat", files[i]);
        CProfileList list;
        EXPECT_FALSE(list.Load(path.c_str()));
        EXPECT_EQ(DataFileLastError, kDataFileFormatError);
        // The failure record must describe this load: the path asked for, the reason and the name
        // of the copy.
        EXPECT_EQ(DataFileLastFailure().mPath, path);
        EXPECT_EQ(DataFileLastFailure().mReason, reasons[i]);
        EXPECT_EQ(DataFileLastFailure().mKeptAs, folder.Path(kept[i]));
        // Every earlier copy stays as it was.
        for (int32_t j = 0; j <= i; ++j)
            EXPECT_EQ(folder.Read(kept[j]), files[j]) << kept[j];
    }
}

TEST(DamagedFiles, FilesLargerThanTheirFormatHoldsAreRefusedUnread)
{
    TempFolder folder;
    CEngineHeader header;
    header.mWidth = 800;
    std::snprintf(header.mTextTableName, sizeof(header.mTextTableName), "texts");
    CEngineResource::SaveDescriptor(folder.Path("birds.qxm").c_str(), header);
    CEngineResource::SaveTextTable(folder.Path("texts.qxt").c_str(), {});
    // The bytes are kept because one of the readers below has its birds.qxm overwritten, and later
    // readers need it whole again.
    const std::string descriptor = folder.Read("birds.qxm");
    std::vector<std::string> logged;
    auto log = [&logged](const std::string& line) { logged.push_back(line); };
    CProfileList profiles;
    // The score table refers to the profile list, so the list is declared first.
    CHighScoreTable scores(&profiles);
    CLevelData level;
    const struct
    {
        const char* name;
        const char* file;
        // The limit is 64 bits wide so that one past it, and the 3 GiB size below, can be held
        // without overflow.
        int64_t limit;
        // True when the file was read, even if refused for what it holds.
        std::function<bool(const std::string& path)> load;
    } readers[] = {
        {"players", "profile.dat", CProfileList::kMaxFileSize,
         [&](const std::string& path) { return profiles.Load(path.c_str()) || true; }},
        {"high scores", "highscore.dat", CHighScoreTable::kMaxFileSize,
         [&](const std::string& path) { return scores.Load(path.c_str()) || true; }},
        {"descriptor", "birds.qxm", CEngineResource::kMaxDescriptorSize,
         [&](const std::string& path)
         { return CEngineResource(path.c_str(), log).mHeader.mWidth == 800 || true; }},
        {"text table", "texts.qxt", CEngineResource::kMaxTextTableSize,
         [&](const std::string&)
         { return CEngineResource(folder.Path("birds.qxm").c_str(), log).mHeader.mWidth == 800; }},
        {"image list", "list.qxi", CEngineResource::kMaxImageListSize,
         [&](const std::string&)
         {
             // The descriptor and text table beside the list are valid here, so the list is the
             // only file that can fail and the only one in the log.
             CEngineResource resource(folder.Path("birds.qxm").c_str(), log);
             int32_t count = 0;
             return resource.LoadImageList("list", &count) != nullptr || true;
         }},
        {"level", "level.lev", CLevelData::kMaxFileSize,
         [&](const std::string& path)
         { return CLevelData::Read(path, level, 0, 800, 600, false, nullptr) || true; }},
        {"level's best result", "best.lev", CLevelData::kMaxFileSize,
         [&](const std::string& path)
         { return CLevelData::StoreBestResult(path, level, 7) || true; }},
        {"saved game", "game.sav", CSavedGame::kMaxFileSize,
         [&](const std::string& path) { return CheckSavedGame(path.c_str()) || true; }},
    };
    for (const auto& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        // Sparse files: the sizes cost no disk. One byte past the limit, and past what an
        // int32 counts.
        for (const int64_t size : {reader.limit + 1, int64_t{3} << 30})
        {
            SCOPED_TRACE(size);
            const std::string path = folder.Path(reader.file);
            // The file must exist before truncate can stretch it; the added part reads as zeros.
            folder.Write(reader.file, "");
            ASSERT_EQ(truncate(path.c_str(), size), 0);
            DataFileLastError = 0;
            logged.clear();
            // The verdict is taken from the error state below, not from what this call returns.
            reader.load(path);
            EXPECT_EQ(DataFileLastError, kDataFileSizeError);
            EXPECT_EQ(DataFileLastFailure().mReason, "the file is too large");
            // Only the readers that go through CEngineResource are given the log, so for the
            // others there are no lines to compare.
            for (const std::string& line : logged)
                EXPECT_EQ(line, "Cannot read " + path + ": the file is too large");
            // A player file is moved aside whole, not copied.
            if (std::string(reader.file).find(".dat") != std::string::npos)
            {
                // The original name must be free afterwards, and the file under the new name must
                // have the full size, which a shortened copy would not.
                EXPECT_FALSE(folder.Exists(reader.file));
                EXPECT_EQ(std::filesystem::file_size(DataFileLastFailure().mKeptAs),
                          static_cast<uintmax_t>(size));
                // The copy is removed so that the next size starts without one.
                std::filesystem::remove(DataFileLastFailure().mKeptAs);
            }
        }
        // The largest file the format holds is read.
        if (reader.limit <= CEngineResource::kMaxTextTableSize)
        {
            const std::string path = folder.Path(reader.file);
            // Four bytes of magic come first, then truncate fills up with zeros to the limit.
            folder.Write(reader.file, "BIRD");
            ASSERT_EQ(truncate(path.c_str(), reader.limit), 0);
            DataFileLastError = 0;
            reader.load(path);
            EXPECT_NE(DataFileLastError, kDataFileSizeError);
        }
        // The order counts: the tested file is deleted first, then the descriptor and the text
        // table are put back. For those two readers the deleted file is the very one that the next
        // reader needs.
        std::filesystem::remove(folder.Path(reader.file));
        folder.Write("birds.qxm", descriptor);
        CEngineResource::SaveTextTable(folder.Path("texts.qxt").c_str(), {});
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

    // The first table has one byte where a four-byte count belongs. The others hold a single entry
    // of 150 bytes under a count that is negative, one too high, or so large that multiplying it
    // by 150 overflows 32 bits.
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
        // The descriptor is intact, so a damaged table must cost the texts and nothing else.
        EXPECT_EQ(resource.mHeader.mWidth, 800);
        EXPECT_TRUE(resource.mTextTable.empty());
        EXPECT_EQ(resource.GetText("key"), nullptr);
    }

    // One byte less than the full 628 is enough for a refusal. The header must then be all zero,
    // not filled as far as the bytes reach, so even the width at its very start reads 0.
    folder.Write("birds.qxm", descriptor.substr(0, descriptor.size() - 1));
    {
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        EXPECT_EQ(resource.mHeader.mWidth, 0);
        EXPECT_STREQ(resource.mHeader.mTextTableName, "");
    }
    // The whole descriptor goes back, as the image lists below are found through it.
    folder.Write("birds.qxm", descriptor);

    VelaAppBase app;
    const std::string tooMany = "BIRD" + Repeat(ImageRecord(1, 1), 402);
    folder.Write("list.qxi", tooMany);
    {
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        int32_t count = -1;
        EXPECT_EQ(resource.LoadImageList("list", &count), nullptr);
        // The -1 must survive, since a failed load doesn't write the count.
        EXPECT_EQ(count, -1);
        // The image base is given pointers to the resource and the app, so both are declared
        // before it and outlive it.
        CEngineImageBase images(&resource, &app);
        // An unreadable list is no failure at this level: Load still returns true and the set is
        // simply empty.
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
        // A name of its own for each case (read0, read1 and so on) keeps one list from being
        // mistaken for another.
        const std::string list = "read" + std::to_string(index++);
        folder.Write(list + ".qxi", c.bytes);
        CEngineResource resource(folder.Path("birds.qxm").c_str());
        int32_t count = -1;
        EXPECT_NE(resource.LoadImageList(list.c_str(), &count), nullptr);
        EXPECT_EQ(count, c.count);
        CEngineImageBase images(&resource, &app);
        EXPECT_TRUE(images.Load(list.c_str()));
        // Both levels must agree: each record read becomes an entry in the set, even with no
        // frames to show.
        EXPECT_EQ(images.mCount, c.count);
    }
    // 401 records is the most a list may hold, the counterpart of the 402 refused above.
    folder.Write("full.qxi", "BIRD" + Repeat(ImageRecord(1, 0), 401));
    CEngineResource resource(folder.Path("birds.qxm").c_str());
    int32_t count = 0;
    EXPECT_NE(resource.LoadImageList("full", &count), nullptr);
    EXPECT_EQ(count, 401);
}

TEST(DamagedFiles, TextFieldsEndInsideTheirSize)
{
    // Both fields are filled to their last byte with no terminator. A reader that copied them as
    // they are would leave text running on into whatever follows; instead the last byte gives way
    // to the zero, so 21 letters become 20 and 129 become 128.
    const std::string table =
        FileBytes().Magic().Int(1).Raw(std::string(21, 'k')).Raw(std::string(129, 't')).Str();
    std::vector<CTextTableEntry> entries;
    ASSERT_TRUE(CEngineResource::ReadTextTable(reinterpret_cast<const uint8_t*>(table.data()),
                                               static_cast<int32_t>(table.size()), &entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::string(entries[0].mKey), std::string(20, 'k'));
    EXPECT_EQ(std::string(entries[0].mText), std::string(128, 't'));

    std::string record = ProfileRecord("");
    // The name is replaced in the record itself, with 12 letters and no terminator.
    record.replace(0, 12, std::string(12, 'n'));
    // Offset 138 is the saved-game name of mode 0, and 64 letters fill it completely.
    record.replace(138, 64, std::string(64, 's'));
    // The current name in the header is overlong in the same way, so both are cut to the same
    // eleven letters.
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
    // These two objects are used for all the rounds of their readers, so a read also meets
    // whatever the previous one left behind.
    CProfileList profiles;
    CHighScoreTable scores(&profiles);
    const std::string entry = FileBytes().Text("key", 21).Text("text", 129).Str();
    struct Reader
    {
        const char* name;
        std::string valid;
        // Each reader is wrapped to take bytes and a size, which lets one loop drive all five.
        std::function<bool(const uint8_t*, int32_t)> read;
    };
    // Each file is small but has two records where its format has records at all, so damage can
    // also fall on the border between them. The profile file has 16 + 2 * 344 = 704 bytes and the
    // score file 12 + 2 * 16 = 44.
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
    // The seed is fixed, so the same bytes are changed in each run and a failure can be repeated.
    // Adding a reader before others shifts the numbers that those get.
    std::mt19937 random(12345);
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(reader.name);
        const auto readExactly = [&](const std::string& bytes)
        {
            // A buffer of exactly the file's size, so that any read past it is caught.
            std::vector<uint8_t> buffer(bytes.begin(), bytes.end());
            // The empty file is passed as null with size 0, so a reader must look at the size
            // before it touches the bytes.
            return reader.read(buffer.empty() ? nullptr : buffer.data(),
                               static_cast<int32_t>(buffer.size()));
        };
        // The unchanged file must be accepted first. If it were refused, the damaged ones might
        // fail at the same early check and test little.
        EXPECT_TRUE(readExactly(reader.valid));
        // Each length from 0 to one byte short is tried. The results are not checked, because a
        // cut file can still be valid: an image list cut after its first record is a list of one.
        for (size_t size = 0; size < reader.valid.size(); ++size)
            readExactly(reader.valid.substr(0, size));
        // Here too only the reading itself is tested. The four changes may hit the same byte twice
        // or write the value already there, so acceptance and refusal are both possible.
        for (int round = 0; round < 300; ++round)
        {
            std::string bytes = reader.valid;
            for (int flip = 0; flip < 4; ++flip)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            readExactly(bytes);
        }
    }
}
