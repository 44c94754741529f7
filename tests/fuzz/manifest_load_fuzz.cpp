// The resource manifest read and every group of it loaded: images of every
// format with their alpha pictures, cels and animation, fonts from
// descriptors and widths files, sounds. The files the seeds name are written
// beside it once.

#include "framework/fonts/Font.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerBaseRes.h"
#include "tests/fuzz/FuzzFixtures.h"

#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vela::Fuzz::WriteFixtures();
    std::string text(reinterpret_cast<const char*>(data), size);
    // Device files never end: the game's own data folder holds none.
    if (text.find("/dev") != std::string::npos || text.find("/proc") != std::string::npos ||
        text.find("/sys") != std::string::npos)
        return 0;
    std::string path = Vela::Fuzz::WriteFile("input.xml", data, size);

    // Paths in the manifest are taken from the working folder; the fuzzer's
    // own paths from the one it started in.
    Vela::Fuzz::WorkIn folder;
    Vela::ResourceManager manager(&Vela::Fuzz::App());
    if (!manager.ReadManifestFile(path))
        return 0;
    std::set<std::string> groups;
    for (auto* map : {&manager.mImageMap, &manager.mSoundMap, &manager.mFontMap})
        for (const auto& [id, res] : *map)
            groups.insert(res->mResGroup);
    for (const std::string& group : groups)
        manager.LoadResources(group);
    for (const auto& [id, res] : manager.mFontMap)
        if (Vela::Font* font = manager.GetFont(id))
            (void)font->StringWidth("AB C");
    return 0;
}
