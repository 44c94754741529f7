#pragma once

#include "game/shell/CPlayerProfile.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vela
{

// The players' profiles in creation order, one of them current, kept in "profile.dat".
// Read at start-up, changed in place, written back at exit.
class CProfileList
{
public:
    static constexpr int32_t kPathSize = 65;
    static constexpr int32_t kHeaderSize = 16;
    static constexpr int32_t kCurrentNameOffset = 4;
    // More players than anyone keeps: a larger file is refused unread, and no player is
    // created past it, so the game never writes a file it would refuse.
    static constexpr int32_t kMaxProfiles = 1000;
    static constexpr int32_t kMaxFileSize = kHeaderSize + kMaxProfiles * CPlayerProfile::kSize;

    std::list<CPlayerProfile> mProfiles;
    int32_t mCount = 0;
    char mCurrentName[CPlayerProfile::kNameSize] = {};
    CPlayerProfile* mCurrent = nullptr;
    char mPath[kPathSize] = {};

    CProfileList() = default;
    CProfileList(const CProfileList&) = delete;
    CProfileList& operator=(const CProfileList&) = delete;

    // Remembers the path and reads the file; false when it is missing, holds no profile,
    // or is damaged or too large (the list then empty). Such a file is set aside beside
    // it (CDataFile::SetAside) before anything can write over it.
    bool Load(const char* path);
    // Writes the file at the remembered path; false when it could not be written, the
    // file then left as it was.
    bool Save();
    // Saves, then empties the list.
    bool Clear();

    CPlayerProfile* Find(const char* name);
    // False when a profile has the name; otherwise a new profile, made current.
    bool Create(const char* name);
    // The profile of that name becomes current; nothing changes when none has it.
    void Select(const char* name);
    // Removes the profile; the one before it (or else after it) becomes current.
    void Remove(const char* name);
    CPlayerProfile* GetCurrent() const { return mCurrent; }
    bool IsModeUnstarted(int32_t mode) const;

    static void ResetAllProgress(CPlayerProfile* profile);
    static void ResetModeProgress(CPlayerProfile* profile, int32_t mode);

    // The file's bytes, and their reader: false (the list empty) for damaged bytes; a
    // file of no profiles reads as an empty list.
    std::vector<uint8_t> Encode() const;
    // A refused file's reason names the record that was refused.
    bool Read(const uint8_t* bytes, int32_t size, std::string* reason = nullptr);

private:
    void Empty();
    void MakeCurrent(CPlayerProfile* profile);
};

// The game's one profile list.
extern CProfileList ProfileList;

} // namespace Vela
