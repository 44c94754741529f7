/*
 * Keeps a ranked score list for each game mode, in memory and in one file. Load remembers the path
 * Save writes to, so it has to come first even when no file exists yet. Insert takes the score
 * from the current profile, puts it in its place and saves at once. The file is three counts
 * followed by the entries of modes 0, 1 and 2 in turn, a layout Encode and Read must keep in
 * common.
 */
#include "game/shell/CHighScoreTable.h"

#include "game/shell/CDataFile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/DataFields.h"
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

// The constructor just stores the pointer, so ProfileList need not be constructed before this
// global.
CHighScoreTable HighScoreTable(&ProfileList);

bool CHighScoreTable::Load(const char* path)
{
    Empty();
    if (!SetFieldText(mPath, kPathSize, path))
    {
        // With the path empty, Save returns false without reporting, so nothing is written under a
        // name that did not fit.
        mPath[0] = '\0';
        return false;
    }
    return CDataFile::LoadRecord(mPath, kMaxFileSize,
                                 [this](const uint8_t* bytes, int32_t size, std::string*)
                                 { return Read(bytes, size); });
}

bool CHighScoreTable::Save()
{
    if (mPath[0] == '\0')
        return false;
    const std::vector<uint8_t> bytes = Encode();
    if (CDataFile::SaveRecord(mPath, bytes.data(), static_cast<int32_t>(bytes.size())))
        return true;
    // Every change saves at once, from several screens: the player is told here.
    if (gGameApp)
        gGameApp->ReportSaveFailure(GameApp::PlayerFile::kHighScores, DataFileLastFailure());
    return false;
}

int32_t CHighScoreTable::Insert(int32_t mode)
{
    const CPlayerProfile* profile = mProfiles->GetCurrent();
    if (!profile || mode < 0 || mode >= kModes || profile->mScore[mode] == 0)
        return 0;
    CHighScoreEntry entry;
    // The entry is zeroed, so the copied name stays terminated.
    std::memcpy(entry.mName, profile->mName,
                strnlen(profile->mName, CHighScoreEntry::kNameSize - 1));
    entry.mScore = profile->mScore[mode];

    std::vector<CHighScoreEntry>& list = mLists[mode];
    // Lists read longer than ten are left as read; a new score never goes below ten.
    const int32_t walked = std::min(static_cast<int32_t>(list.size()), kPlaces);
    for (int32_t place = 0; place < walked; ++place)
    {
        // The strict comparison places a new score after equal ones: 500 entered into 900, 500,
        // 300 takes place 3, and 300 moves to 4.
        if (list[place].mScore < entry.mScore)
        {
            list.insert(list.begin() + place, entry);
            // A full list has eleven entries for a moment, and the lowest drops out here.
            Truncate(mode, kPlaces);
            Save();
            return place + 1;
        }
    }
    if (list.size() >= static_cast<size_t>(kPlaces))
        return 0;
    list.push_back(entry);
    // The place is returned whether or not the save succeeds, and the entry stays in memory either
    // way.
    Save();
    return static_cast<int32_t>(list.size());
}

void CHighScoreTable::Truncate(int32_t mode, int32_t length)
{
    if (mode < 0 || mode >= kModes || length < 0)
        return;
    if (mLists[mode].size() > static_cast<size_t>(length))
        mLists[mode].resize(static_cast<size_t>(length));
}

std::vector<uint8_t> CHighScoreTable::Encode() const
{
    size_t entries = 0;
    for (const auto& list : mLists)
        entries += list.size();
    std::vector<uint8_t> bytes(kHeaderSize + entries * CHighScoreEntry::kSize);
    uint8_t* record = bytes.data() + kHeaderSize;
    for (int32_t mode = 0; mode < kModes; ++mode)
    {
        WriteFieldInt32(bytes.data() + 4 * mode, static_cast<int32_t>(mLists[mode].size()));
        for (const CHighScoreEntry& entry : mLists[mode])
        {
            entry.Encode(record);
            record += CHighScoreEntry::kSize;
        }
    }
    return bytes;
}

bool CHighScoreTable::Read(const uint8_t* bytes, int32_t size)
{
    Empty();
    if (size < kHeaderSize)
        return false;
    // Three large counts could overflow a 32-bit sum, so it is kept in 64 bits.
    int64_t entries = 0;
    int32_t counts[kModes];
    for (int32_t mode = 0; mode < kModes; ++mode)
    {
        counts[mode] = ReadFieldInt32(bytes + 4 * mode);
        if (counts[mode] < 0)
            return false;
        entries += counts[mode];
    }
    // The counts are checked together before a list is resized, so damaged bytes leave the lists
    // empty. Counts of 10, 2 and 0 need 12 + 12 * 16 = 204 bytes.
    if (entries * CHighScoreEntry::kSize > size - kHeaderSize)
        return false;
    const uint8_t* record = bytes + kHeaderSize;
    for (int32_t mode = 0; mode < kModes; ++mode)
    {
        mLists[mode].resize(static_cast<size_t>(counts[mode]));
        for (CHighScoreEntry& entry : mLists[mode])
        {
            entry.Decode(record);
            record += CHighScoreEntry::kSize;
        }
    }
    return true;
}

void CHighScoreTable::Empty()
{
    for (auto& list : mLists)
        list.clear();
}

} // namespace Vela
