#pragma once

#include "tools/datagen/OutputFolder.h"

#include <string>

namespace Vela
{
class CLevelData;
}

namespace DataGen
{

// Writes the game's data set below a folder: data/ (descriptor, text table,
// image lists with their pictures, manifest, fonts, sounds, stage pictures,
// cursors, levels and maps), play.url and the empty save/ folder. The same
// bytes on every run.
class DataGenerator
{
public:
    explicit DataGenerator(const std::string& root) : mOut(root) {}

    // False with the first failure in GetError().
    bool Generate();
    const std::string& GetError() const { return mOut.GetError(); }

    // Name of the sound file of a manifest id: "SOUND_SHOT" gives "shot".
    static std::string SoundFileName(const std::string& id);
    // The descriptor's folder ("data/"), where the text table and the image
    // lists lie.
    static std::string BaseFolder();

private:
    void WriteFolders();
    void WriteDescriptor();
    void WriteTextTable();
    void WriteImageLists();
    void WriteListPictures();
    void WriteManifest();
    void WriteFonts();
    void WriteSounds();
    void WriteStages();
    void WriteCursors();
    void WriteLevels();
    void WriteMaps();
    void WriteLevel(const std::string& name, const Vela::CLevelData& level);
    void WriteShortcut();

    OutputFolder mOut;
};

} // namespace DataGen
