#include "framework/app/VelaAppBase.h"
#include "framework/sound/DSoundManager.h"
#include "tools/datagen/check/DataChecker.h"
#include "tools/datagen/check/ScreenPreview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{

// Collects the error boxes the loaders would show (font descriptor errors).
class CheckerApp : public Vela::VelaAppBase
{
public:
    DataGen::DataChecker* mChecker = nullptr;

    void FatalErrorBox(const std::string& text) override { mChecker->Problem("error box", text); }
};

} // namespace

// birds_datacheck FOLDER: loads the data set below FOLDER (the folder of the
// birds program) as the game does and lists every missing or invalid item.
// birds_datacheck FOLDER --screens OUT: also draws every screen's layout
// into OUT, one PNG per image list.
int main(int argc, char** argv)
{
    const bool screens = argc == 4 && std::strcmp(argv[2], "--screens") == 0;
    if ((argc != 2 && !screens) || std::strcmp(argv[1], "--help") == 0)
    {
        std::fprintf(stderr, "usage: birds_datacheck FOLDER [--screens OUT]\n");
        return 2;
    }
    // The checker works from inside FOLDER.
    const std::string out = screens ? std::filesystem::absolute(argv[3]).string() : "";
    // No window or sound device is needed to load the data.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VELA_HEADLESS", "1", 0);
    DataGen::DataChecker checker(argv[1]);
    bool ok;
    {
        CheckerApp app;
        app.mChecker = &checker;
        // Init, which would open the sound device, is not run: sounds are
        // loaded by a manager that takes them without playing.
        app.mSoundManager = new Vela::DSoundManager(nullptr, false);
        ok = checker.Run(&app);
        std::string error;
        if (screens && checker.GetResource() != nullptr &&
            !DataGen::ScreenPreview::Write(out, &app, checker.GetResource(), &error))
            checker.Problem(out, error);
    }
    for (const std::string& problem : checker.GetProblems())
        std::printf("%s\n", problem.c_str());
    if (!ok)
    {
        std::printf("%zu problems in the data set below %s\n", checker.GetProblems().size(),
                    argv[1]);
        return 1;
    }
    std::printf("data set below %s: %d items, all present and valid\n", argv[1],
                checker.GetItemsChecked());
    return 0;
}
