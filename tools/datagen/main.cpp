#include "tools/datagen/DataGenerator.h"
#include "tools/datagen/LevelPreview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// birds_datagen FOLDER: writes the game's data set below FOLDER (the folder
// of the birds program): data/, play.url and save/.
// birds_datagen --preview FOLDER OUT [VARIANT]: contact sheets of the boards
// generated below FOLDER, as variant VARIANT (0 to 4) shows them.
int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--preview") == 0)
    {
        std::string error;
        const int32_t variant = argc >= 5 ? std::atoi(argv[4]) : 0;
        if (variant < 0 || variant > 4 ||
            !DataGen::LevelPreview::Write(argv[2], argv[3], variant, &error))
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
    DataGen::DataGenerator generator(argv[1]);
    if (!generator.Generate())
    {
        std::fprintf(stderr, "birds_datagen: %s\n", generator.GetError().c_str());
        return 1;
    }
    return 0;
}
