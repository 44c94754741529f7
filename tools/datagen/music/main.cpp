#include "tools/datagen/music/MusicTracks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// birds_musicgen FOLDER: writes the game's music tracks into FOLDER/data/sound
// and the stamp FOLDER/data/.music last. Built apart from the game, whose
// Ogg decoder shares function names with the encoder linked here.
int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0)
    {
        std::fprintf(stderr, "usage: birds_musicgen FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string folder = root + "/data/sound";
    const std::string stamp = root + "/data/.music";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::remove(stamp.c_str());
    // The tracks are independent: each is made on a thread of its own.
    const std::vector<DataGen::TrackStyle>& styles = DataGen::MusicTracks::Styles();
    std::vector<char> written(styles.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < styles.size(); ++i)
        threads.emplace_back([&, i]
                             { written[i] = DataGen::MusicTracks::Write(folder, styles[i]); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < styles.size(); ++i)
    {
        if (!written[i])
        {
            std::fprintf(stderr, "birds_musicgen: cannot write %s/%s\n", folder.c_str(),
                         styles[i].file);
            return 1;
        }
    }
    std::FILE* file = std::fopen(stamp.c_str(), "wb");
    if (!file || std::fclose(file) != 0)
    {
        std::fprintf(stderr, "birds_musicgen: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}
