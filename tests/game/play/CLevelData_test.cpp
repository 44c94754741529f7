/*
 * Checks the level file format: writing and reading back, mirroring, refusal of damaged data,
 * storing a best result on disk, and the test for playable values. MakeLevel builds one small
 * level with known numbers, and most tests serialize it, change either the level or its bytes, and
 * read it again through ReadBytes. The offset constants describe the bytes of exactly that level,
 * so a change to MakeLevel or MakePath must be carried over to them.
 */
#include "game/play/CLevelData.h"
#include "game/play/LevelFileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

CLevelPath MakePath(float x, float y, int32_t pointCount)
{
    CLevelPath path;
    for (int32_t i = 0; i < pointCount; ++i)
        path.mPoints.push_back({x + 4.0f * static_cast<float>(i), y});
    path.mEndFigureX = static_cast<int32_t>(x);
    path.mEndFigureY = static_cast<int32_t>(y);
    path.mFirstMark = 5.5f;
    path.mSecondMark = 2.25f;
    path.mBaseSpeedX100 = 30;
    path.mTrackPieces.push_back({0.0f, CTrackPiece::kRisingSteep, 3, 1, 40});
    // Connector 7 is the highest one accepted, as the damage test shows by having 8 refused.
    path.mTrackPieces.push_back({1.5f, CTrackPiece::kTubeFalling, 7, 0, 90});
    path.mMarkers.push_back({11, 12});
    path.mMarkers.push_back({13, 14});
    return path;
}

// A level of two paths whose variants carry one of everything.
CLevelData MakeLevel()
{
    CLevelData level;
    level.mHeaderA = 7;
    level.mHeaderB = -8;
    // The variants differ in score, mirror mode, flags and positions, so a section read into the
    // wrong variant shows up at once.
    for (int32_t k = 0; k < CLevelData::kVariantCount; ++k)
    {
        CLevelVariant& v = level.mVariants[k];
        v.mTargetScore = 1000u + static_cast<uint32_t>(k);
        v.mPathCount = 2;
        v.mGunQueueLength = 4;
        v.mChainLength = 12;
        v.mBonusInterval = 900;
        // Variant 0 gets mode 0, so the tests that read variant 0 see path points where they were
        // stored.
        v.mMirrorMode = k;
        v.mColorFlags[k] = 1;
        v.mBonusFlags[15 - k] = 1;
        std::strcpy(v.mLevelNameKey, "name_stage_1_1_1");
        std::strcpy(v.mTipKey, "tip_aim");
        CDecorItem decor;
        std::strcpy(decor.mName, "dekor1_1");
        decor.mX = 100 + k;
        decor.mY = 200;
        decor.mBack = 1;
        decor.mMirror = static_cast<uint8_t>(k % 2);
        v.mDecor.push_back(decor);
        v.mDeflectors.push_back({1.5f, -2.5f, 300, 310, 0, 0.75f});
        v.mCoinPoints.push_back({400, 410 + k});
    }
    level.mPaths.push_back(MakePath(100, 100, 10));
    level.mPaths.push_back(MakePath(200, 300, 6));
    level.mBestResult = 4321;
    return level;
}

// The variant asked for decides how the paths are mirrored. Markers are left out unless a test
// wants them, and the error text is optional.
bool ReadBytes(const std::vector<uint8_t>& bytes, CLevelData& level, int32_t variant = 0,
               bool markers = false, std::string* error = nullptr)
{
    return CLevelData::ReadFromMemory(bytes.data(), bytes.size(), "test.lev", level, variant,
                                      kWidth, kHeight, markers, error);
}

// The offset is not checked here: four bytes from it must lie inside the buffer.
void PutUint(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    LevelFileBytes::PutUint(bytes.data() + at, value);
}

// Copies the bits unchanged through memcpy, which also carries NaN and infinity, and leaves the
// byte order to PutUint.
void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    PutUint(bytes, at, bits);
}

// Offsets in the file of MakeLevel: five variant sections of 172 + 44 + 24 + 8
// bytes, then path 0 (124-byte record, 10 points, 2 pieces, 2 markers).
constexpr size_t kVariantSection = 172 + 44 + 24 + 8;
// Eight header bytes and five sections of 248 put path 0 at 1248.
constexpr size_t kPath0 = 8 + 5 * kVariantSection;
// The record and ten points of 8 bytes follow, so the pieces start at 1248 + 124 + 80 = 1452.
constexpr size_t kPath0Pieces = kPath0 + 124 + 10 * 8;
// Two pieces of 20 bytes and two markers of 8 take 56 more, which puts path 1 at 1508.
constexpr size_t kPath1 = kPath0Pieces + 2 * 20 + 2 * 8;

} // namespace

TEST(LevelData, WritesAndReadsEveryRecord)
{
    const CLevelData written = MakeLevel();
    const std::vector<uint8_t> bytes = CLevelData::Serialize(written);
    // Path 1 has six points, so the file is 1508 + 124 + 48 + 40 + 16 bytes, and the 4 of the best
    // result make 1740.
    ASSERT_EQ(bytes.size(), kPath1 + 124 + 6 * 8 + 2 * 20 + 2 * 8 + 4);

    CLevelData read;
    ASSERT_TRUE(ReadBytes(bytes, read, 0, true));
    EXPECT_EQ(read.mHeaderA, 7);
    EXPECT_EQ(read.mHeaderB, -8);
    EXPECT_EQ(read.mBestResult, 4321u);
    // All five variants are read, whichever one is asked for; the argument 0 above matters for the
    // mirroring.
    for (int32_t k = 0; k < CLevelData::kVariantCount; ++k)
    {
        const CLevelVariant& v = read.mVariants[k];
        EXPECT_EQ(v.mTargetScore, 1000u + k);
        EXPECT_EQ(v.mMirrorMode, k);
        EXPECT_EQ(v.mColorFlags[k], 1);
        EXPECT_EQ(v.mBonusFlags[15 - k], 1);
        EXPECT_STREQ(v.mTipKey, "tip_aim");
        ASSERT_EQ(v.mDecor.size(), 1u);
        EXPECT_STREQ(v.mDecor[0].mName, "dekor1_1");
        EXPECT_EQ(v.mDecor[0].mX, 100 + k);
        EXPECT_EQ(v.mDecor[0].mMirror, k % 2);
        ASSERT_EQ(v.mDeflectors.size(), 1u);
        EXPECT_EQ(v.mDeflectors[0].mSpeedY, -2.5f);
        EXPECT_EQ(v.mDeflectors[0].mAngle, 0.75f);
        ASSERT_EQ(v.mCoinPoints.size(), 1u);
        EXPECT_EQ(v.mCoinPoints[0].mY, 410 + k);
    }
    ASSERT_EQ(read.mPaths.size(), 2u);
    const CLevelPath& path = read.mPaths[1];
    // MakePath does not set the index, so the 1 comes from the path's place in the file.
    EXPECT_EQ(path.mIndex, 1);
    EXPECT_EQ(path.GetPointCount(), 6u);
    EXPECT_EQ(path.mPoints[5].mX, 220.0f);
    EXPECT_EQ(path.mFirstMark, 5.5f);
    EXPECT_FLOAT_EQ(path.mBaseSpeed, 0.3f); // 30 x 0.01
    // The end figure becomes the figure's top-left corner.
    EXPECT_EQ(path.mEndFigureX, 200 - 75);
    EXPECT_EQ(path.mEndFigureY, 300 - 65);
    ASSERT_EQ(path.mTrackPieces.size(), 2u);
    EXPECT_EQ(path.mTrackPieces[1].mStart, 1.5f);
    EXPECT_EQ(path.mTrackPieces[1].mConnector, 7);
    EXPECT_EQ(path.mTrackPieces[1].mLength, 90u);
    ASSERT_EQ(path.mMarkers.size(), 2u);
    EXPECT_EQ(path.mMarkers[1].mY, 14);
}

TEST(LevelData, SkippedMarkersLeaveTheNextPathInPlace)
{
    CLevelData read;
    ASSERT_TRUE(ReadBytes(CLevelData::Serialize(MakeLevel()), read, 0, false));
    EXPECT_TRUE(read.mPaths[0].mMarkers.empty());
    // The two markers of path 0 take 16 bytes. A reader that left them out without stepping over
    // them would start path 1 too early and find other numbers here and in its pieces.
    EXPECT_EQ(read.mPaths[1].mPoints[0].mX, 200.0f);
    EXPECT_EQ(read.mPaths[1].mTrackPieces[1].mKind, CTrackPiece::kTubeFalling);
}

TEST(LevelData, MirrorsPointsEndFigureAndSlantsByTheVariant)
{
    struct Case
    {
        int32_t mode;
        float x, y;          // of the point stored at (100, 100)
        int32_t endX, endY;  // of the end figure stored at (100, 100)
        int32_t steep, tube; // kinds stored as 2 and 21
    };
    // Mode 1 mirrors x as 800 - x, mode 2 mirrors y as 520 - y, and mode 3 does both: (100, 100)
    // becomes (700, 420). The end figure's corner lies 75 and 65 before the stored point, but 65
    // and 55 before it on a mirrored axis, so 700 gives 635 and 420 gives 365. One mirroring turns
    // a slant round, exchanging kind 2 for 8 and 21 for 20; two cancel out.
    const Case cases[] = {
        {0, 100, 100, 25, 35, 2, 21},  {1, 700, 100, 635, 35, 8, 20},
        {2, 100, 420, 25, 365, 8, 20}, {3, 700, 420, 635, 365, 2, 21},
        {9, 100, 100, 25, 35, 2, 21}, // unknown modes act as none
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CLevelData level = MakeLevel();
        // Variant 4 is used so that the mode has to come from the variant asked for and not from
        // the first one.
        level.mVariants[4].mMirrorMode = c.mode;
        CLevelData read;
        ASSERT_TRUE(ReadBytes(CLevelData::Serialize(level), read, 4));
        const CLevelPath& path = read.mPaths[0];
        EXPECT_EQ(path.mPoints[0].mX, c.x);
        EXPECT_EQ(path.mPoints[0].mY, c.y);
        EXPECT_EQ(path.mEndFigureX, c.endX);
        EXPECT_EQ(path.mEndFigureY, c.endY);
        EXPECT_EQ(path.mTrackPieces[0].mKind, c.steep);
        EXPECT_EQ(path.mTrackPieces[1].mKind, c.tube);
        // Only the paths are mirrored.
        EXPECT_EQ(read.mVariants[4].mCoinPoints[0].mX, 400);
        EXPECT_EQ(read.mVariants[4].mDecor[0].mX, 104);
    }
}

TEST(LevelData, ALevelWithoutPathsStillHasItsBestResult)
{
    CLevelData level = MakeLevel();
    level.mPaths.clear();
    // The count must agree with the file, since announced paths that are absent are refused. The
    // other variants still say 2, and that does not stop a read of variant 0. The best result now
    // directly follows the variants.
    level.mVariants[0].mPathCount = 0;
    CLevelData read;
    ASSERT_TRUE(ReadBytes(CLevelData::Serialize(level), read));
    EXPECT_TRUE(read.mPaths.empty());
    EXPECT_EQ(read.mBestResult, 4321u);
}

TEST(LevelData, RefusesDamagedFilesAndKeepsTheRecord)
{
    const std::vector<uint8_t> good = CLevelData::Serialize(MakeLevel());
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and work with the offset
        // constants alone.
        void (*damage)(std::vector<uint8_t>&);
    };
    // Offsets starting with 8 fall in variant 0: its path count is at 4, decor count at 24, coin
    // count at 32, level name at 60 and first decor record at 172. The coin count is chosen with
    // care: 0x20000001 records of 8 bytes make 0x100000008, which is 8 in 32 bits, just the size
    // of the one coin present. Cutting six bytes removes the best result and half of the last
    // marker. A start of 11 lies beyond the ten points of path 0.
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"shorter than five variants", [](std::vector<uint8_t>& b) { b.resize(8 + 4 * 172); }},
        {"cut inside a path", [](std::vector<uint8_t>& b) { b.resize(kPath0 + 60); }},
        {"cut before the best result", [](std::vector<uint8_t>& b) { b.resize(b.size() - 6); }},
        {"decor count past the end",
         [](std::vector<uint8_t>& b) { PutUint(b, 8 + 24, 0x10000000); }},
        {"coin count wraps a 32-bit size",
         [](std::vector<uint8_t>& b) { PutUint(b, 8 + 32, 0x20000001); }},
        {"more than 20 paths", [](std::vector<uint8_t>& b) { PutUint(b, 8 + 4, 21); }},
        {"paths announced but absent", [](std::vector<uint8_t>& b) { PutUint(b, 8 + 4, 5); }},
        {"point count past the end",
         [](std::vector<uint8_t>& b) { PutUint(b, kPath0, 0xFFFFFFFF); }},
        {"bytes to skip past the end",
         [](std::vector<uint8_t>& b) { PutUint(b, kPath1 + 16, 1000); }},
        {"level name without its zero",
         [](std::vector<uint8_t>& b) { std::memset(b.data() + 8 + 60, 'a', 32); }},
        {"decor name without its zero",
         [](std::vector<uint8_t>& b) { std::memset(b.data() + 8 + 172, 'a', 32); }},
        {"point that is not a number", [](std::vector<uint8_t>& b)
         { PutFloat(b, kPath0 + 124 + 4, std::numeric_limits<float>::quiet_NaN()); }},
        {"point far off the screen",
         [](std::vector<uint8_t>& b) { PutFloat(b, kPath0 + 124, 3e9f); }},
        {"coin far off the screen",
         [](std::vector<uint8_t>& b) { PutUint(b, 8 + 172 + 44 + 24, 0x80000000); }},
        {"infinite mark", [](std::vector<uint8_t>& b)
         { PutFloat(b, kPath0 + 32, std::numeric_limits<float>::infinity()); }},
        {"connector 8", [](std::vector<uint8_t>& b) { PutUint(b, kPath0Pieces + 8, 8); }},
        {"negative connector",
         [](std::vector<uint8_t>& b) { PutUint(b, kPath0Pieces + 8, 0xFFFFFFFF); }},
        {"piece starting past the path",
         [](std::vector<uint8_t>& b) { PutFloat(b, kPath0Pieces, 11.0f); }},
        {"piece far longer than the board",
         [](std::vector<uint8_t>& b) { PutUint(b, kPath0Pieces + 16, 4000000000u); }},
        {"speed beyond 100 units an update",
         [](std::vector<uint8_t>& b) { PutUint(b, kPath0 + 40, 10001); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy, so a refusal has just one cause.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        CLevelData level;
        // The file holds 4321 and two paths, so 99 and three paths can survive only if a failed
        // read leaves the caller's record alone, even when the damage lies near the end.
        level.mBestResult = 99;
        level.mPaths.resize(3);
        std::string error;
        EXPECT_FALSE(ReadBytes(bytes, level, 0, true, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(level.mBestResult, 99u);
        EXPECT_EQ(level.mPaths.size(), 3u);
    }
}

TEST(LevelData, FilesFromDiskAndTheBestResultWrittenBack)
{
    TempFolder folder;
    const std::string path = folder.Path("level1-1.lev");
    CLevelData level = MakeLevel();
    folder.Write("level1-1.lev", CLevelData::Serialize(level));
    const std::vector<uint8_t> before = folder.ReadBytes("level1-1.lev");

    CLevelData read;
    ASSERT_TRUE(CLevelData::Read(path, read, 0, kWidth, kHeight, false));
    // A result is written only when it beats the one in the file, and false also means that
    // nothing was stored. The byte comparison below confirms that the file stayed as it was.
    EXPECT_FALSE(CLevelData::StoreBestResult(path, read, 4321)); // equal: not better
    EXPECT_FALSE(CLevelData::StoreBestResult(path, read, 10));
    EXPECT_EQ(folder.ReadBytes("level1-1.lev"), before);

    ASSERT_TRUE(CLevelData::StoreBestResult(path, read, 5000));
    EXPECT_EQ(read.mBestResult, 4321u); // the record keeps the old one
    std::vector<uint8_t> after = folder.ReadBytes("level1-1.lev");
    ASSERT_EQ(after.size(), before.size());
    // The best result is the last four bytes of the file. With those cut off, the rest must equal
    // the start of the old contents, so storing a result changes nothing else.
    EXPECT_EQ(LevelFileBytes::GetUint(after.data() + after.size() - 4), 5000u);
    after.resize(after.size() - 4);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
    // No temporary file may stay beside the level after a successful store.
    EXPECT_FALSE(folder.Exists("level1-1.lev.tmp"));

    std::string error;
    // A copy with two paths in it, to show that a file that cannot be opened leaves the record as
    // it was.
    CLevelData untouched = read;
    EXPECT_FALSE(
        CLevelData::Read(folder.Path("missing.lev"), untouched, 0, kWidth, kHeight, false, &error));
    EXPECT_NE(error.find("missing.lev"), std::string::npos);
    EXPECT_EQ(untouched.mPaths.size(), 2u);
    // Storing into a missing file fails and must not create one, which would be a level file
    // without a level.
    EXPECT_FALSE(CLevelData::StoreBestResult(folder.Path("missing.lev"), read, 9000));
    EXPECT_FALSE(folder.Exists("missing.lev"));
}

TEST(LevelData, PlayableOnlyWithValuesTheGameCanCountWith)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        void (*change)(CLevelData&);
        bool playable;
    };
    // Modes 0, 1 and 2 are adventure, arcade and action. The changes go to variant 1, the one
    // checked below, or to the paths all variants share. The chain length is judged by mode:
    // arcade takes it as a number of columns, accepting 12 but neither 1 nor 25, while adventure
    // refuses an empty chain. Path points matter in action, where one point is too few, but arcade
    // accepts a path with none.
    const Case cases[] = {
        {"as made, adventure", 0, [](CLevelData&) {}, true},
        {"as made, action", 2, [](CLevelData&) {}, true},
        {"12 columns in arcade", 1, [](CLevelData&) {}, true},
        {"target score 0", 0, [](CLevelData& l) { l.mVariants[1].mTargetScore = 0; }, false},
        {"no colour", 0, [](CLevelData& l) { l.mVariants[1].mColorFlags[1] = 0; }, false},
        {"gun queue of 1", 2, [](CLevelData& l) { l.mVariants[1].mGunQueueLength = 1; }, false},
        {"bonus interval 0", 1, [](CLevelData& l) { l.mVariants[1].mBonusInterval = 0; }, false},
        {"more paths than the file", 0, [](CLevelData& l) { l.mVariants[1].mPathCount = 3; },
         false},
        {"one column", 1, [](CLevelData& l) { l.mVariants[1].mChainLength = 1; }, false},
        {"25 columns", 1, [](CLevelData& l) { l.mVariants[1].mChainLength = 25; }, false},
        {"empty chain", 0, [](CLevelData& l) { l.mVariants[1].mChainLength = 0; }, false},
        {"a path of one point", 2, [](CLevelData& l) { l.mPaths[1].mPoints.resize(1); }, false},
        {"arcade needs no points", 1, [](CLevelData& l) { l.mPaths[1].mPoints.clear(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLevelData level = MakeLevel();
        c.change(level);
        std::string error;
        EXPECT_EQ(level.CheckPlayable(c.mode, 1, &error), c.playable);
        // The error text is filled exactly when the level is refused.
        EXPECT_EQ(error.empty(), c.playable);
    }
    // Five variants have the indices 0 to 4, so 5 is refused, as is a mode above 2. Both calls
    // leave out the error pointer, which must be allowed.
    EXPECT_FALSE(MakeLevel().CheckPlayable(0, 5));
    EXPECT_FALSE(MakeLevel().CheckPlayable(3, 0));
}
