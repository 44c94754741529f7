/*
 * Turns a level file's bytes into a CLevelData placed for one variant and screen size. Read loads
 * the file and hands it to ReadFromMemory, which parses, mirrors the paths and only then replaces
 * the caller's level. LevelFileParser works strictly front to back through a cursor, so the order
 * of its reads is the file format: header, variants with their lists, paths with theirs, and the
 * best result at the very end. Each count is checked against the bytes left before memory is sized
 * by it. The first failure stops the parse and leaves one message naming the file.
 */
#include "game/play/CLevelData.h"

#include "game/play/LevelFileBytes.h"
#include "game/shell/CDataFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace Vela
{

namespace
{

// Walks the file's bytes; every take is checked against what is left before
// the best result, so a count that runs past it fails instead of reading on.
class LevelFileCursor
{
public:
    // The end excludes the best result. The reading methods below don't check it themselves, so
    // callers ask Has first.
    LevelFileCursor(const uint8_t* bytes, size_t end) : mBytes(bytes), mEnd(end) {}

    size_t GetOffset() const { return mOffset; }
    bool Has(uint64_t count, uint64_t size) const
    {
        // Dividing the rest instead of multiplying the count keeps a huge count from overflowing.
        // With 100 bytes left and items of 28, three fit and four are refused. The offset must not
        // pass mEnd, or the subtraction would wrap.
        return size == 0 || count <= (mEnd - mOffset) / size;
    }
    int32_t Int() { return static_cast<int32_t>(Uint()); }
    uint32_t Uint()
    {
        uint32_t value = LevelFileBytes::GetUint(mBytes + mOffset);
        mOffset += 4;
        return value;
    }
    float Float()
    {
        uint32_t bits = Uint();
        float value;
        // Copies the bits unchanged; a cast would convert the number instead.
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    uint8_t Byte() { return mBytes[mOffset++]; }
    void Bytes(void* to, size_t count)
    {
        std::memcpy(to, mBytes + mOffset, count);
        mOffset += count;
    }
    void Skip(uint64_t count) { mOffset += static_cast<size_t>(count); }

private:
    const uint8_t* mBytes;
    size_t mEnd;
    size_t mOffset = 0;
};

// Good for one Parse, as the cursor isn't rewound. The bytes are not copied, so they have to
// outlive the parser.
class LevelFileParser
{
public:
    // A file shorter than the best result gets an end of 0, as the subtraction would wrap. Parse
    // then refuses it by its size.
    LevelFileParser(const uint8_t* bytes, size_t size, const std::string& name)
        : mBytes(bytes), mSize(size), mName(name),
          mCursor(bytes,
                  size >= CLevelData::kBestResultSize ? size - CLevelData::kBestResultSize : 0)
    {
    }

    bool Parse(CLevelData& level, bool readMarkers)
    {
        constexpr size_t kSmallest = CLevelData::kHeaderSize +
                                     CLevelData::kVariantCount * CLevelVariant::kFileSize +
                                     CLevelData::kBestResultSize;
        // Makes the unchecked header reads below valid, and the read of the best result from the
        // tail as well.
        if (mSize < kSmallest)
            return Fail("shorter than the smallest level file");
        level.mHeaderA = mCursor.Int();
        level.mHeaderB = mCursor.Int();
        for (int32_t k = 0; k < CLevelData::kVariantCount; ++k)
        {
            if (!ParseVariant(level.mVariants[k], k))
                return false;
        }
        // The paths are stored once for the whole level and counted by the first variant.
        // ParseVariant has already limited the count, so the resize stays small.
        const uint32_t pathCount = level.mVariants[0].mPathCount;
        level.mPaths.resize(pathCount);
        for (uint32_t i = 0; i < pathCount; ++i)
        {
            if (!ParsePath(level.mPaths[i], i, readMarkers))
                return false;
        }
        // Taken from the end of the file, not from the cursor, so extra bytes after the last path
        // do no harm.
        level.mBestResult = LevelFileBytes::GetUint(mBytes + mSize - CLevelData::kBestResultSize);
        return true;
    }

    const std::string& GetError() const { return mError; }

private:
    // Returns false so that a caller can record the message and leave in one statement.
    bool Fail(const std::string& what)
    {
        mError = mName + ": " + what;
        return false;
    }
    bool FailAt(const char* section, uint32_t index, const std::string& what)
    {
        return Fail(std::string(section) + " " + std::to_string(index) + ": " + what);
    }
    // Called before each list is sized or skipped, so a damaged count ends in a message and not in
    // a huge allocation.
    bool Take(const char* section, uint32_t index, uint64_t count, uint64_t size, const char* items)
    {
        if (mCursor.Has(count, size))
            return true;
        return FailAt(section, index,
                      std::to_string(count) + " " + items + " run past the end of the file");
    }
    static bool InRange(int32_t value)
    {
        return value >= -CLevelData::kMaxCoordinate && value <= CLevelData::kMaxCoordinate;
    }
    static bool InRange(float value)
    {
        // The finite test also turns away NaN.
        return std::isfinite(value) && std::fabs(value) <= CLevelData::kMaxCoordinate;
    }
    static bool Terminated(const char* text, size_t size)
    {
        // The names are fixed arrays copied as they are; without a zero inside, reading one as
        // text would run past it.
        return std::memchr(text, 0, size) != nullptr;
    }

    // Reads the fixed record first and then its decor, deflector and coin lists, which follow it
    // directly. The next variant starts where these lists end, so all of them are read, whichever
    // variant will be played.
    bool ParseVariant(CLevelVariant& variant, uint32_t k)
    {
        if (!mCursor.Has(1, CLevelVariant::kFileSize))
            return FailAt("variant", k, "the record runs past the end of the file");
        variant.mTargetScore = mCursor.Uint();
        variant.mPathCount = mCursor.Uint();
        variant.mGunQueueLength = mCursor.Int();
        variant.mChainLength = mCursor.Int();
        variant.mBonusInterval = mCursor.Int();
        variant.mMirrorMode = mCursor.Int();
        const uint32_t decorCount = mCursor.Uint();
        const uint32_t deflectorCount = mCursor.Uint();
        const uint32_t coinCount = mCursor.Uint();
        mCursor.Bytes(variant.mColorFlags, sizeof(variant.mColorFlags));
        mCursor.Bytes(variant.mBonusFlags, sizeof(variant.mBonusFlags));
        mCursor.Bytes(variant.mLevelNameKey, sizeof(variant.mLevelNameKey));
        mCursor.Bytes(variant.mTipKey, sizeof(variant.mTipKey));
        // The 124 has to equal the bytes taken above, nine numbers of 4 bytes and the four arrays.
        // A field read from the reserved part has to raise it by its size.
        mCursor.Skip(CLevelVariant::kFileSize - 124); // reserved
        if (variant.mPathCount > CLevelData::kMaxPaths)
            return FailAt("variant", k, "more than 20 paths");
        if (!Terminated(variant.mLevelNameKey, sizeof(variant.mLevelNameKey)) ||
            !Terminated(variant.mTipKey, sizeof(variant.mTipKey)))
            return FailAt("variant", k, "a text key without its terminating zero");

        if (!Take("variant", k, decorCount, CDecorItem::kFileSize, "decor items"))
            return false;
        variant.mDecor.resize(decorCount);
        for (CDecorItem& item : variant.mDecor)
        {
            mCursor.Bytes(item.mName, sizeof(item.mName));
            item.mX = mCursor.Int();
            item.mY = mCursor.Int();
            item.mBack = mCursor.Byte();
            item.mMirror = mCursor.Byte();
            // Two bytes fill up the item's record; without this step every later read would be
            // shifted.
            mCursor.Skip(2);
            if (!Terminated(item.mName, sizeof(item.mName)))
                return FailAt("variant", k, "a decor name without its terminating zero");
            if (!InRange(item.mX) || !InRange(item.mY))
                return FailAt("variant", k, "a decor item far off the screen");
        }
        if (!Take("variant", k, deflectorCount, CDeflector::kFileSize, "deflectors"))
            return false;
        variant.mDeflectors.resize(deflectorCount);
        for (CDeflector& deflector : variant.mDeflectors)
        {
            deflector.mSpeedX = mCursor.Float();
            deflector.mSpeedY = mCursor.Float();
            deflector.mX = mCursor.Int();
            deflector.mY = mCursor.Int();
            deflector.mUnused = mCursor.Int();
            deflector.mAngle = mCursor.Float();
            if (!InRange(deflector.mX) || !InRange(deflector.mY) || !InRange(deflector.mSpeedX) ||
                !InRange(deflector.mSpeedY) || !InRange(deflector.mAngle))
                return FailAt("variant", k,
                              "a deflector with a position, speed or angle out "
                              "of range");
        }
        if (!Take("variant", k, coinCount, CCoinPoint::kFileSize, "coin points"))
            return false;
        variant.mCoinPoints.resize(coinCount);
        for (CCoinPoint& coin : variant.mCoinPoints)
        {
            coin.mX = mCursor.Int();
            coin.mY = mCursor.Int();
            if (!InRange(coin.mX) || !InRange(coin.mY))
                return FailAt("variant", k, "a coin point far off the screen");
        }
        return true;
    }

    // The record holds all five counts, and the lists follow in the same order: points, spare
    // records, track pieces, markers and plain bytes. Lists that aren't kept still have to be
    // checked and stepped over to reach the next path.
    bool ParsePath(CLevelPath& path, uint32_t i, bool readMarkers)
    {
        if (!mCursor.Has(1, CLevelPath::kFileSize))
            return FailAt("path", i, "the record runs past the end of the file");
        const uint32_t pointCount = mCursor.Uint();
        const uint32_t spareCount = mCursor.Uint();
        const uint32_t pieceCount = mCursor.Uint();
        const uint32_t markerCount = mCursor.Uint();
        const uint32_t skipCount = mCursor.Uint();
        path.mEndFigureX = mCursor.Int();
        path.mEndFigureY = mCursor.Int();
        path.mUnused = mCursor.Int();
        path.mFirstMark = mCursor.Float();
        path.mSecondMark = mCursor.Float();
        path.mBaseSpeedX100 = mCursor.Uint();
        // Eleven values of 4 bytes were read above, hence 44.
        mCursor.Skip(CLevelPath::kFileSize - 44); // reserved
        path.mIndex = static_cast<int32_t>(i);
        // The file stores hundredths: 250 becomes a speed of 2.5.
        path.mBaseSpeed = static_cast<float>(path.mBaseSpeedX100) * 0.01f;
        if (!InRange(path.mEndFigureX) || !InRange(path.mEndFigureY))
            return FailAt("path", i, "an end figure far off the screen");
        if (!std::isfinite(path.mFirstMark) || !std::isfinite(path.mSecondMark))
            return FailAt("path", i, "a mark that is not a number");
        if (path.mBaseSpeedX100 > CLevelData::kMaxBaseSpeedX100)
            return FailAt("path", i, "a base speed beyond 100 units per update");

        if (!Take("path", i, pointCount, CPathPoint::kFileSize, "points"))
            return false;
        path.mPoints.resize(pointCount);
        for (CPathPoint& point : path.mPoints)
        {
            point.mX = mCursor.Float();
            point.mY = mCursor.Float();
            if (!InRange(point.mX) || !InRange(point.mY))
                return FailAt("path", i, "a point that is not a number or far off the screen");
        }
        if (!Take("path", i, spareCount, 12, "spare records"))
            return false;
        mCursor.Skip(static_cast<uint64_t>(spareCount) * 12);

        if (!Take("path", i, pieceCount, CTrackPiece::kFileSize, "track pieces"))
            return false;
        path.mTrackPieces.resize(pieceCount);
        for (CTrackPiece& piece : path.mTrackPieces)
        {
            piece.mStart = mCursor.Float();
            piece.mKind = mCursor.Int();
            piece.mConnector = mCursor.Int();
            piece.mAlternate = mCursor.Int();
            piece.mLength = mCursor.Uint();
            // A start equal to the point count is still accepted. The finite test is needed
            // because NaN would pass both comparisons.
            if (!std::isfinite(piece.mStart) || piece.mStart < 0 ||
                piece.mStart > static_cast<float>(pointCount))
                return FailAt("path", i, "a track piece that starts off the path");
            if (piece.mConnector < 0 || piece.mConnector >= CTrackPiece::kConnectorCount)
                return FailAt("path", i, "a track piece with a connector outside 0 to 7");
            // The kind isn't checked here; SwapSlant passes values it doesn't know through
            // unchanged.
            if (piece.mLength > CLevelData::kMaxTrackLength)
                return FailAt("path", i, "a track piece far longer than the board");
        }

        if (!Take("path", i, markerCount, CMarkerPoint::kFileSize, "marker points"))
            return false;
        // When the markers aren't wanted, mMarkers stays empty, but their bytes are still skipped.
        if (readMarkers)
        {
            path.mMarkers.resize(markerCount);
            for (CMarkerPoint& marker : path.mMarkers)
            {
                marker.mX = mCursor.Int();
                marker.mY = mCursor.Int();
                if (!InRange(marker.mX) || !InRange(marker.mY))
                    return FailAt("path", i, "a marker point far off the screen");
            }
        }
        else
            mCursor.Skip(static_cast<uint64_t>(markerCount) * CMarkerPoint::kFileSize);

        if (!Take("path", i, skipCount, 1, "bytes"))
            return false;
        mCursor.Skip(skipCount);
        return true;
    }

    const uint8_t* mBytes;
    size_t mSize;
    std::string mName;
    LevelFileCursor mCursor;
    std::string mError;
};

// Diagonals and diagonal tubes change slant when the board is mirrored on one axis.
int32_t SwapSlant(int32_t kind)
{
    switch (kind)
    {
        case CTrackPiece::kRisingSteep:
            return CTrackPiece::kFallingSteep;
        case CTrackPiece::kFallingSteep:
            return CTrackPiece::kRisingSteep;
        case CTrackPiece::kRising45:
            return CTrackPiece::kFalling45;
        case CTrackPiece::kFalling45:
            return CTrackPiece::kRising45;
        case CTrackPiece::kRisingShallow:
            return CTrackPiece::kFallingShallow;
        case CTrackPiece::kFallingShallow:
            return CTrackPiece::kRisingShallow;
        case CTrackPiece::kTubeRising:
            return CTrackPiece::kTubeFalling;
        case CTrackPiece::kTubeFalling:
            return CTrackPiece::kTubeRising;
        default:
            return kind;
    }
}

// Flips the points and the end figure, then moves the figure to its corner. The last step applies
// in every mode, even with no flip, so this must run exactly once per path.
void MirrorPath(CLevelPath& path, int32_t mode, int32_t width, int32_t height)
{
    const float w = static_cast<float>(width);
    // The points are flipped within a height 80 less than the screen's: at height 600, a y of 100
    // becomes 520 - 100 = 420.
    const float h = static_cast<float>(height - 80);
    const bool flipX =
        mode == CLevelVariant::MIRROR_HORIZONTAL || mode == CLevelVariant::MIRROR_BOTH;
    const bool flipY = mode == CLevelVariant::MIRROR_VERTICAL || mode == CLevelVariant::MIRROR_BOTH;
    for (CPathPoint& point : path.mPoints)
    {
        if (flipX)
            point.mX = w - point.mX;
        if (flipY)
            point.mY = h - point.mY;
    }
    // The figure has offsets of its own. On an 800 by 600 screen, 100, 100 flipped both ways
    // becomes 710, 430, and the corner step below makes it 635, 365.
    if (flipX)
        path.mEndFigureX = width - path.mEndFigureX + 10;
    if (flipY)
        path.mEndFigureY = height - path.mEndFigureY - 70;
    // Flipping both axes is a half turn, which leaves a slant as it was; only a single flip
    // changes it.
    if (flipX != flipY)
    {
        for (CTrackPiece& piece : path.mTrackPieces)
            piece.mKind = SwapSlant(piece.mKind);
    }
    // From here on the end figure is the figure's top-left corner.
    path.mEndFigureY -= 65;
    path.mEndFigureX -= 75;
}

} // namespace

// On failure the level stays untouched and error, if given, gets the message; on success error
// isn't written. The chosen variant only decides the mirroring here, since all variants are kept
// in the level.
bool CLevelData::ReadFromMemory(const uint8_t* bytes, size_t size, const std::string& name,
                                CLevelData& level, int32_t variant, int32_t width, int32_t height,
                                bool readMarkers, std::string* error)
{
    // The variant is used as an index below, and the size limits keep the mirroring sums small.
    if (variant < 0 || variant >= kVariantCount || width <= 0 || height <= 0 ||
        width > kMaxCoordinate || height > kMaxCoordinate)
    {
        if (error != nullptr)
            *error = name + ": no such variant or screen size";
        return false;
    }
    // Built aside and swapped in, so a refused file changes nothing.
    CLevelData read;
    LevelFileParser parser(bytes, size, name);
    if (!parser.Parse(read, readMarkers))
    {
        if (error != nullptr)
            *error = parser.GetError();
        return false;
    }
    const int32_t mode = read.mVariants[variant].mMirrorMode;
    for (CLevelPath& path : read.mPaths)
        MirrorPath(path, mode, width, height);
    level = std::move(read);
    return true;
}

// The file's buffer is needed only during the call, as parsing copies what it keeps into the
// level.
bool CLevelData::Read(const std::string& path, CLevelData& level, int32_t variant, int32_t width,
                      int32_t height, bool readMarkers, std::string* error)
{
    CDataFile file;
    // The size test comes before the cast to size_t, where a negative size would turn into a huge
    // one.
    if (!file.SetPath(path.c_str()) || !file.Load(false, kMaxFileSize) || file.mSize <= 0)
    {
        if (error != nullptr)
            *error = path + ": " +
                     (DataFileLastFailure().mPath == path ? DataFileLastFailure().mReason
                                                          : std::string("cannot be read"));
        return false;
    }
    return ReadFromMemory(file.mBuffer, static_cast<size_t>(file.mSize), path, level, variant,
                          width, height, readMarkers, error);
}

} // namespace Vela
