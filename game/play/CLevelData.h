#pragma once

#include "game/play/CLevelPath.h"
#include "game/play/CLevelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

// A level or stage-map file (".lev"): five variants of one board, the paths
// chains roll along and the best result reached, which is rewritten in
// place. Little-endian, no magic; every count is an unsigned 32-bit value:
//
//   int32 header word A, int32 header word B (unused)
//   5 variant sections: the 172-byte variant record, then its decor items
//     (44 bytes each), deflectors (24) and coin points (8)
//   P path sections (P = variant 0's path count): the 124-byte path record,
//     then its points (8 bytes each), unused 12-byte records, track pieces
//     (20), marker points (8) and bytes to skip
//   uint32 best result, in the file's last four bytes
//
// Files are outside input: the reader checks every count against the file
// and every value against what the game can use, and leaves the record
// untouched when a file is refused.
class CLevelData
{
public:
    static constexpr int32_t kVariantCount = 5;
    static constexpr int32_t kHeaderSize = 8;
    static constexpr int32_t kBestResultSize = 4;
    // The play screen keeps per-path state for at most this many paths.
    static constexpr uint32_t kMaxPaths = 20;
    // Bounds that keep every later computation of the game in range: screen
    // coordinates, track-piece lengths (the tiles laid for them) and speeds.
    static constexpr int32_t kMaxCoordinate = 100000;
    static constexpr uint32_t kMaxTrackLength = 10000;
    static constexpr uint32_t kMaxBaseSpeedX100 = 10000;
    // The largest file read: far more of each record than a level lays out, at most
    // kMaxPaths paths. A larger file is refused unread.
    static constexpr int64_t kMaxDecorItems = 1024;
    static constexpr int64_t kMaxDeflectors = 256;
    static constexpr int64_t kMaxCoinPoints = 1024;
    static constexpr int64_t kMaxPathPoints = 65536;
    static constexpr int64_t kMaxSpareRecords = 1024;
    static constexpr int64_t kMaxTrackPieces = 4096;
    static constexpr int64_t kMaxMarkerPoints = 1024;
    static constexpr int64_t kMaxSkippedBytes = 65536;
    static constexpr int64_t kMaxVariantSize =
        CLevelVariant::kFileSize + kMaxDecorItems * CDecorItem::kFileSize +
        kMaxDeflectors * CDeflector::kFileSize + kMaxCoinPoints * CCoinPoint::kFileSize;
    static constexpr int64_t kMaxPathSize =
        CLevelPath::kFileSize + kMaxPathPoints * CPathPoint::kFileSize + kMaxSpareRecords * 12 +
        kMaxTrackPieces * CTrackPiece::kFileSize + kMaxMarkerPoints * CMarkerPoint::kFileSize +
        kMaxSkippedBytes;
    static constexpr int32_t kMaxFileSize = static_cast<int32_t>(
        kHeaderSize + kVariantCount * kMaxVariantSize + kMaxPaths * kMaxPathSize + kBestResultSize);

    int32_t mHeaderA = 0;
    int32_t mHeaderB = 0;
    CLevelVariant mVariants[kVariantCount];
    std::vector<CLevelPath> mPaths;
    uint32_t mBestResult = 0;

    // Reads the whole file; variant (0 to 4) chooses the mirroring applied to
    // the paths, width and height are the application's. Marker points are
    // kept only when asked for. False, with level untouched and a reason in
    // error when given, for a missing, empty or malformed file.
    static bool Read(const std::string& path, CLevelData& level, int32_t variant, int32_t width,
                     int32_t height, bool readMarkers, std::string* error = nullptr);
    // The same on bytes already in memory; name only labels the errors.
    static bool ReadFromMemory(const uint8_t* bytes, size_t size, const std::string& name,
                               CLevelData& level, int32_t variant, int32_t width, int32_t height,
                               bool readMarkers, std::string* error = nullptr);

    // Whether the variant can be played in a game mode (0 adventure, 1
    // arcade, 2 action): the values the game counts with, divides by or
    // indexes with. False with a reason in error when given.
    bool CheckPlayable(int32_t mode, int32_t variant, std::string* error = nullptr) const;

    // Writes a new best result when value beats the record's (unsigned); the
    // record in memory keeps its old one. The file is rewritten through a
    // temporary file and a rename, so a failure leaves it as it was.
    static bool StoreBestResult(const std::string& path, const CLevelData& level, uint32_t value);

    // The file bytes of a record as authored: counts come from the arrays
    // (variant 0's path count must match the paths), paths are written as
    // they stand (the reader's mirroring and end-figure move are not undone),
    // marker points always. The one writer of the format.
    static std::vector<uint8_t> Serialize(const CLevelData& level);
};

} // namespace Vela
