/*
 * Turns a level record into file bytes and updates the best result in an existing file. Serialize
 * passes the header words, the five variants, the paths and the best result to one
 * LevelFileWriter, whose methods append to a single buffer, so the order of the calls is the file
 * layout. StoreBestResult does not go through Serialize: it patches the loaded bytes, which keeps
 * the authored paths free of the reader's mirroring.
 */
#include "game/play/CLevelData.h"

#include "game/play/LevelFileBytes.h"
#include "game/shell/CDataFile.h"

#include <cstring>

namespace Vela
{

namespace
{

class LevelFileWriter
{
public:
    std::vector<uint8_t> mBytes;

    void Int(int32_t value) { Uint(static_cast<uint32_t>(value)); }
    void Uint(uint32_t value) { LevelFileBytes::AddUint(mBytes, value); }
    void Count(size_t count) { Uint(static_cast<uint32_t>(count)); }
    void Float(float value)
    {
        // Copies the bit pattern, not the number: 1.0f is stored as 0x3F800000, where a cast to an
        // integer would store 1.
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        Uint(bits);
    }
    void Bytes(const void* from, size_t count)
    {
        const auto* bytes = static_cast<const uint8_t*>(from);
        mBytes.insert(mBytes.end(), bytes, bytes + count);
    }
    void Zeros(size_t count) { mBytes.insert(mBytes.end(), count, 0); }

    void Variant(const CLevelVariant& variant)
    {
        Uint(variant.mTargetScore);
        Uint(variant.mPathCount);
        Int(variant.mGunQueueLength);
        Int(variant.mChainLength);
        Int(variant.mBonusInterval);
        Int(variant.mMirrorMode);
        Count(variant.mDecor.size());
        Count(variant.mDeflectors.size());
        Count(variant.mCoinPoints.size());
        Bytes(variant.mColorFlags, sizeof(variant.mColorFlags));
        Bytes(variant.mBonusFlags, sizeof(variant.mBonusFlags));
        Bytes(variant.mLevelNameKey, sizeof(variant.mLevelNameKey));
        Bytes(variant.mTipKey, sizeof(variant.mTipKey));
        // Nine 4-byte values, 8 colour flags, 16 bonus flags and two 32-byte keys make 124 bytes;
        // 48 zeros fill the record to 172. A field added above must raise the 124.
        Zeros(CLevelVariant::kFileSize - 124);
        for (const CDecorItem& item : variant.mDecor)
        {
            Bytes(item.mName, sizeof(item.mName));
            Int(item.mX);
            Int(item.mY);
            Bytes(&item.mBack, 1);
            Bytes(&item.mMirror, 1);
            // Brings the two single-byte flags up to a 4-byte boundary and closes the 44-byte
            // record.
            Zeros(2);
        }
        for (const CDeflector& deflector : variant.mDeflectors)
        {
            Float(deflector.mSpeedX);
            Float(deflector.mSpeedY);
            Int(deflector.mX);
            Int(deflector.mY);
            Int(deflector.mUnused);
            Float(deflector.mAngle);
        }
        for (const CCoinPoint& coin : variant.mCoinPoints)
        {
            Int(coin.mX);
            Int(coin.mY);
        }
    }

    void Path(const CLevelPath& path)
    {
        // The five counts come first in the record and must stand in the order in which the arrays
        // follow it.
        Count(path.mPoints.size());
        Count(0); // no spare records
        Count(path.mTrackPieces.size());
        Count(path.mMarkers.size());
        Count(0); // nothing to skip
        Int(path.mEndFigureX);
        Int(path.mEndFigureY);
        Int(path.mUnused);
        Float(path.mFirstMark);
        Float(path.mSecondMark);
        Uint(path.mBaseSpeedX100);
        // Eleven 4-byte values precede this, 44 bytes, so 80 zeros complete the 124.
        Zeros(CLevelPath::kFileSize - 44);
        for (const CPathPoint& point : path.mPoints)
        {
            Float(point.mX);
            Float(point.mY);
        }
        for (const CTrackPiece& piece : path.mTrackPieces)
        {
            Float(piece.mStart);
            Int(piece.mKind);
            Int(piece.mConnector);
            Int(piece.mAlternate);
            Uint(piece.mLength);
        }
        for (const CMarkerPoint& marker : path.mMarkers)
        {
            Int(marker.mX);
            Int(marker.mY);
        }
    }
};

} // namespace

std::vector<uint8_t> CLevelData::Serialize(const CLevelData& level)
{
    LevelFileWriter writer;
    writer.Int(level.mHeaderA);
    writer.Int(level.mHeaderB);
    for (const CLevelVariant& variant : level.mVariants)
        writer.Variant(variant);
    for (const CLevelPath& path : level.mPaths)
        writer.Path(path);
    // Has to stay last, since StoreBestResult finds the value by counting back from the end of the
    // file.
    writer.Uint(level.mBestResult);
    // A member of a local object is not moved implicitly on return; without the move the whole
    // buffer would be copied.
    return std::move(writer.mBytes);
}

bool CLevelData::StoreBestResult(const std::string& path, const CLevelData& level, uint32_t value)
{
    // Compares with the record in memory, not with the file; an equal result is not written
    // either.
    if (value <= level.mBestResult)
        return false;
    // The whole file is rewritten through a temporary file, so a failure
    // leaves the old one as it was.
    CDataFile file;
    if (!file.SetPath(path.c_str()) || !file.Load(false, kMaxFileSize) ||
        file.mSize < kBestResultSize)
        return false;
    // The size check above keeps this offset from going negative: a 1000-byte file is patched at
    // 996 to 999.
    LevelFileBytes::PutUint(file.mBuffer + file.mSize - kBestResultSize, value);
    return file.SaveWhole();
}

} // namespace Vela
