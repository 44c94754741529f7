#include "tools/datagen/DataGenerator.h"
#include "tools/datagen/LevelPreview.h"
#include "tools/datagen/art/ArtPreview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// birds_datagen FOLDER: writes the game's data set below FOLDER (the folder
// of the birds program): data/, play.url and save/.
// birds_datagen --preview FOLDER OUT [VARIANT]: contact sheets of the boards
// generated below FOLDER, as variant VARIANT (0 to 4) shows them.
// birds_datagen --sheets FOLDER OUT: contact sheets of the art below FOLDER.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--sheets") == 0)
    {
        // Fonts are drawn by the game's code, which needs no window.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("VELA_HEADLESS", "1", 0);
        std::string error;
        const std::string out = std::filesystem::absolute(argv[3]).string();
        std::error_code ignored;
        std::filesystem::current_path(argv[2], ignored);
        if (!DataGen::ArtPreview::Write(out, &error))
        {
            std::fprintf(stderr, "birds_datagen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--preview") == 0)
    {
        std::string error;
        const int32_t variant = argc >= 5 ? std::atoi(argv[4]) : 0;
        // The game's data file paths are short: they are read from the program's folder.
        const std::string out = std::filesystem::absolute(argv[3]).string();
        std::error_code ignored;
        std::filesystem::current_path(argv[2], ignored);
        if (variant < 0 || variant > 4 || !DataGen::LevelPreview::Write(out, variant, &error))
        {
            std::fprintf(stderr, "birds_datagen: %s\n",
                         error.empty() ? "no such variant" : error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0)
    {
        std::fprintf(stderr, "usage: birds_datagen FOLDER\n");
        return 2;
    }
    // Written from inside the folder, as the game reads it: the paths of its
    // data files are short, relative ones.
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::filesystem::current_path(argv[1], error);
    if (error)
    {
        std::fprintf(stderr, "birds_datagen: cannot write into %s\n", argv[1]);
        return 1;
    }
    DataGen::DataGenerator generator("");
    if (!generator.Generate())
    {
        std::fprintf(stderr, "birds_datagen: %s\n", generator.GetError().c_str());
        return 1;
    }
    return 0;
}
