// The players' profile file, from memory. What reads must write back to bytes
// that read the same; the list read is then used as the profile screens do.

#include "game/shell/CProfileList.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vela;
    if (size > 1u << 24)
        return 0;
    CProfileList list;
    if (!list.Read(data, static_cast<int32_t>(size)))
    {
        if (!list.mProfiles.empty() || list.mCount != 0 || list.GetCurrent() != nullptr)
            std::abort();
        return 0;
    }
    if (list.mCount != static_cast<int32_t>(list.mProfiles.size()) ||
        (list.mCount > 0) != (list.GetCurrent() != nullptr))
        std::abort();
    const std::vector<uint8_t> written = list.Encode();
    CProfileList again;
    if (!again.Read(written.data(), static_cast<int32_t>(written.size())) ||
        again.Encode() != written)
        std::abort();

    for (int32_t mode = -1; mode <= CPlayerProfile::kModes; ++mode)
        (void)list.IsModeUnstarted(mode);
    // A new profile, chosen, then every profile removed by its name.
    std::string fresh;
    for (int32_t i = 0; fresh.empty() || list.Find(fresh.c_str()) != nullptr; ++i)
        fresh = "new " + std::to_string(i);
    if (!list.Create(fresh.c_str()) || !list.GetCurrent()->IsValid())
        std::abort();
    while (!list.mProfiles.empty())
    {
        const std::string name = list.mProfiles.back().mName;
        const size_t before = list.mProfiles.size();
        list.Select(name.c_str());
        list.Remove(name.c_str());
        if (list.mProfiles.size() != before - 1)
            std::abort();
    }
    if (list.GetCurrent() != nullptr || list.mCount != 0)
        std::abort();
    return 0;
}
