/*
 * Keeps the players in memory and moves them to and from one file: a 16-byte header with the count
 * and the current name, then one fixed-size record per player. Load comes first, since it sets the
 * path that Save writes to. mCount, mCurrent and mCurrentName repeat what the list holds, so code
 * that changes the list must keep them in step. mCurrent and the pointers from Find aim into list
 * nodes, which stay in place while other players come and go, but end with their own player or
 * when the list is emptied.
 */
#include "game/shell/CProfileList.h"

#include "game/shell/CDataFile.h"
#include "game/shell/DataFields.h"
#include "game/shell/GameOptions.h"

#include <cstring>
#include <iterator>

namespace Vela
{

CProfileList ProfileList;

bool CProfileList::Load(const char* path)
{
    Empty();
    // The path may have at most 64 characters. A longer one also clears the path of an earlier
    // Load, so that Save cannot write to the old file.
    if (!SetFieldText(mPath, kPathSize, path))
    {
        mPath[0] = '\0';
        return false;
    }
    // A file of no players is read without complaint, yet Load returns false for it because of the
    // count. The path stays set after a failure here, so a later Save can still write the file.
    return CDataFile::LoadRecord(mPath, kMaxFileSize,
                                 [this](const uint8_t* bytes, int32_t size, std::string* reason)
                                 { return Read(bytes, size, reason); }) &&
           mCount > 0;
}

bool CProfileList::Save()
{
    if (mPath[0] == '\0')
        return false;
    const std::vector<uint8_t> bytes = Encode();
    return CDataFile::SaveRecord(mPath, bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool CProfileList::Clear()
{
    // Saving must come before emptying, or the file would be written without players. The list is
    // emptied even when the save fails.
    const bool saved = Save();
    Empty();
    return saved;
}

CPlayerProfile* CProfileList::Find(const char* name)
{
    // The match is exact, case included. A name of more than 11 characters finds nothing, because
    // stored names are cut to that length.
    for (CPlayerProfile& profile : mProfiles)
    {
        if (std::strcmp(profile.mName, name) == 0)
            return &profile;
    }
    return nullptr;
}

bool CProfileList::Create(const char* name)
{
    // A long name is stored cut, so the cut name is the one that must be free.
    char stored[CPlayerProfile::kNameSize] = {};
    // The last byte is not copied and stays zero, so it ends the name whatever its length.
    std::strncpy(stored, name, CPlayerProfile::kNameSize - 1);
    if (Find(stored) || mCount >= kMaxProfiles)
        return false;
    CPlayerProfile& profile = mProfiles.emplace_back();
    std::memcpy(profile.mName, stored, sizeof(stored));
    profile.mFullScreen = OptionFullScreen;
    profile.mOwnCursor = OptionCustomCursor;
    profile.mAcceleration = Option3D;
    profile.mMusicVolume = 0.5f;
    profile.mSoundVolume = 0.7f;
    // The default stage and level of 0 would make IsValid refuse the written file at the next
    // start, so progress is set before the profile can be saved.
    ResetAllProgress(&profile);
    ++mCount;
    MakeCurrent(&profile);
    return true;
}

void CProfileList::Select(const char* name)
{
    // The current name always names the current profile, so that the file written at
    // exit opens on it again.
    if (CPlayerProfile* profile = Find(name))
        MakeCurrent(profile);
}

void CProfileList::Remove(const char* name)
{
    // Find is not enough here: the erase and the steps to the neighbours need an iterator.
    auto found = mProfiles.begin();
    while (found != mProfiles.end() && std::strcmp(found->mName, name) != 0)
        ++found;
    if (found == mProfiles.end())
        return;
    // The neighbour is chosen while the node still exists, so mCurrent does not point at an erased
    // profile. From A, B, C, removing B makes A current and removing A makes B current; removing a
    // sole player leaves none.
    if (found != mProfiles.begin())
        MakeCurrent(&*std::prev(found));
    else if (std::next(found) != mProfiles.end())
        MakeCurrent(&*std::next(found));
    else
        MakeCurrent(nullptr);
    mProfiles.erase(found);
    --mCount;
}

bool CProfileList::IsModeUnstarted(int32_t mode) const
{
    if (!mCurrent || mode < 0 || mode >= CPlayerProfile::kModes)
        return true;
    return mCurrent->mRunUnderWay[mode] == 0;
}

void CProfileList::ResetAllProgress(CPlayerProfile* profile)
{
    for (int32_t mode = 0; mode < CPlayerProfile::kModes; ++mode)
    {
        profile->mCurrentMap[mode] = 0;
        profile->mHighestMap[mode] = 0;
        profile->mCurrentStage[mode] = 1;
        profile->mCurrentLevel[mode] = 1;
        profile->mFurthestStage[mode] = 1;
        profile->mFurthestLevel[mode] = 1;
        profile->mHelpOff[mode] = 0;
        profile->mRunUnderWay[mode] = 0;
        ResetModeProgress(profile, mode);
    }
}

// Maps, stages, levels and the flags of the mode are left alone; ResetAllProgress sets those
// itself.
void CProfileList::ResetModeProgress(CPlayerProfile* profile, int32_t mode)
{
    if (mode < 0 || mode >= CPlayerProfile::kModes)
        return;
    profile->mScore[mode] = 0;
    profile->mGold[mode] = 0;
    profile->mLives[mode] = 3;
    profile->mDifficulty[mode] = 1;
    std::memset(profile->mSavedGame[mode], 0, CPlayerProfile::kSavedGameSize);
}

std::vector<uint8_t> CProfileList::Encode() const
{
    std::vector<uint8_t> bytes(kHeaderSize + mProfiles.size() * CPlayerProfile::kSize);
    // The count is taken from the list itself, so it agrees with the number of records written
    // below.
    WriteFieldInt32(bytes.data(), static_cast<int32_t>(mProfiles.size()));
    WriteFieldText(bytes.data() + kCurrentNameOffset, mCurrentName, CPlayerProfile::kNameSize);
    uint8_t* record = bytes.data() + kHeaderSize;
    for (const CPlayerProfile& profile : mProfiles)
    {
        profile.Encode(record);
        record += CPlayerProfile::kSize;
    }
    return bytes;
}

bool CProfileList::Read(const uint8_t* bytes, int32_t size, std::string* reason)
{
    Empty();
    auto refuse = [reason](const std::string& why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    if (size < kHeaderSize)
        return refuse("the file is too short");
    const int32_t count = ReadFieldInt32(bytes);
    // The product is taken in 64 bits: a damaged count of 20000000 would give 6880000000, past the
    // int32 range. Bytes left over after the last record are accepted.
    if (count < 0 || static_cast<int64_t>(count) * CPlayerProfile::kSize > size - kHeaderSize)
        return refuse("the file does not hold the " + std::to_string(count) + " players it counts");
    // One bad record refuses the file: with no check word, it may not be the only damage.
    for (int32_t i = 0; i < count; ++i)
    {
        CPlayerProfile& profile = mProfiles.emplace_back();
        profile.Decode(bytes + kHeaderSize + i * CPlayerProfile::kSize);
        if (!profile.IsValid())
        {
            // The name is copied first because Empty destroys the profile it belongs to.
            const std::string name = profile.mName;
            Empty();
            return refuse("player " + std::to_string(i + 1) + " of " + std::to_string(count) +
                          " (\"" + name + "\") has values the game cannot use");
        }
    }
    mCount = count;
    ReadFieldText(bytes + kCurrentNameOffset, mCurrentName, CPlayerProfile::kNameSize);
    mCurrent = Find(mCurrentName);
    // A current name that names no profile opens on the first one.
    if (!mCurrent && count > 0)
        MakeCurrent(&mProfiles.front());
    return true;
}

void CProfileList::Empty()
{
    // The path is not touched, so it survives the emptying that Read does in the middle of a Load.
    mProfiles.clear();
    mCount = 0;
    mCurrent = nullptr;
    std::memset(mCurrentName, 0, sizeof(mCurrentName));
}

void CProfileList::MakeCurrent(CPlayerProfile* profile)
{
    mCurrent = profile;
    if (profile)
        std::memcpy(mCurrentName, profile->mName, sizeof(mCurrentName));
    else
        std::memset(mCurrentName, 0, sizeof(mCurrentName));
}

} // namespace Vela
