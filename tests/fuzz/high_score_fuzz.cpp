// The high-score file, from memory. What reads must write back to bytes that
// read the same; scores are then entered into the lists as read.

#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vela;
    if (size > 1u << 24)
        return 0;
    CProfileList profiles;
    CHighScoreTable table(&profiles);
    if (!table.Read(data, static_cast<int32_t>(size)))
    {
        for (const auto& list : table.mLists)
        {
            if (!list.empty())
                std::abort();
        }
        return 0;
    }
    const std::vector<uint8_t> written = table.Encode();
    CHighScoreTable again(&profiles);
    if (!again.Read(written.data(), static_cast<int32_t>(written.size())) ||
        again.Encode() != written)
        std::abort();

    // No path: nothing is saved. Scores from the top of an int down to one.
    profiles.Create("player");
    for (int32_t mode = 0; mode < CHighScoreTable::kModes; ++mode)
    {
        for (int32_t score : {0x7FFFFFFF, 1000, 1, -5})
        {
            profiles.GetCurrent()->mScore[mode] = score;
            const size_t before = table.mLists[mode].size();
            const int32_t place = table.Insert(mode);
            if (place < 0 || place > CHighScoreTable::kPlaces ||
                (place > 0 && table.mLists[mode][place - 1].mScore != score) ||
                table.mLists[mode].size() > std::max<size_t>(before, CHighScoreTable::kPlaces))
                std::abort();
        }
    }
    return 0;
}
