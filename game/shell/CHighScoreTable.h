#pragma once

#include "game/shell/CHighScoreEntry.h"

#include <cstdint>
#include <vector>

namespace Vela
{

class CProfileList;

// The best ten scores of each game mode (0 adventure, 1 arcade, 2 action), highest first
// and, among equal scores, oldest first; kept in "highscore.dat" and saved after every
// change.
class CHighScoreTable
{
public:
    static constexpr int32_t kModes = 3;
    static constexpr int32_t kPlaces = 10;
    static constexpr int32_t kPathSize = 65;
    static constexpr int32_t kHeaderSize = 4 * kModes;
    // Ten places in each mode: a larger file is refused unread.
    static constexpr int32_t kMaxFileSize = kHeaderSize + kModes * kPlaces * CHighScoreEntry::kSize;

    std::vector<CHighScoreEntry> mLists[kModes];
    char mPath[kPathSize] = {};
    // Whose current profile's scores are entered.
    CProfileList* mProfiles;

    explicit CHighScoreTable(CProfileList* profiles) : mProfiles(profiles) {}
    CHighScoreTable(const CHighScoreTable&) = delete;
    CHighScoreTable& operator=(const CHighScoreTable&) = delete;

    // Remembers the path and reads the file; false (the lists empty) when it is missing,
    // damaged or too large. Such a file is set aside beside it (CDataFile::SetAside)
    // before the next save.
    bool Load(const char* path);
    // Writes the file at the remembered path; false when it could not be written, the
    // file then left as it was.
    bool Save();
    // Enters the current profile's score of the mode; its 1-based place, or 0 when the
    // score is 0 or earns no place.
    int32_t Insert(int32_t mode);
    void Truncate(int32_t mode, int32_t length);

    // The file's bytes, and their reader: false (the lists empty) for damaged bytes.
    std::vector<uint8_t> Encode() const;
    bool Read(const uint8_t* bytes, int32_t size);

private:
    void Empty();
};

// The game's one high-score table, over its profile list.
extern CHighScoreTable HighScoreTable;

} // namespace Vela
