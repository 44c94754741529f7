#include "tools/datagen/DataGenerator.h"

#include "game/play/CLevelData.h"
#include "game/shell/GameResources.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/LevelDesigner.h"
#include "tools/datagen/PlaceholderArt.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace DataGen
{

namespace
{

constexpr const char* kStamp = "data/.generated";
constexpr int32_t kSoundMilliseconds = 50;

std::string StageFolder(int32_t stage)
{
    return "data/images/layer/stage" + std::to_string(stage);
}

} // namespace

std::string DataGenerator::SoundFileName(const std::string& id)
{
    std::string name = id.substr(id.find('_') + 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool DataGenerator::Generate()
{
    // The stamp goes last: a run that stops half way is run again.
    std::remove(mOut.Path(kStamp).c_str());
    WriteFolders();
    WriteManifest();
    WriteFonts();
    WriteSounds();
    WriteStages();
    WriteCursors();
    WriteLevels();
    WriteMaps();
    WriteShortcut();
    if (!mOut.Failed())
        mOut.WriteText(kStamp, "");
    return !mOut.Failed();
}

void DataGenerator::WriteFolders()
{
    for (const char* folder :
         {"save", "data/fonts", "data/sound", "data/images/interface/cursors", "data/levels"})
        mOut.MakeFolder(folder);
    for (const char* mode : kModeFolders)
        mOut.MakeFolder(std::string("data/levels/") + mode);
    for (int32_t stage = 0; stage < kStageCount; ++stage)
    {
        mOut.MakeFolder(StageFolder(stage) + "/stolb");
        mOut.MakeFolder(StageFolder(stage) + "/el");
    }
}

void DataGenerator::WriteManifest()
{
    std::string xml = "<?xml version=\"1.0\"?>\n"
                      "<!-- The game's fonts and sounds, by id and loading group. -->\n"
                      "<ResourceManifest>\n"
                      "  <Resources id=\"Loading\">\n"
                      "    <SetDefaults path=\"data/sound\" idprefix=\"\"/>\n";
    xml += std::string("    <Sound id=\"") + kLoadingSound + "\" path=\"" +
           SoundFileName(kLoadingSound) + ".wav\"/>\n";
    xml += "  </Resources>\n"
           "  <Resources id=\"Game\">\n"
           "    <SetDefaults path=\"data/fonts\" idprefix=\"\"/>\n";
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
    {
        if (id.mFont == nullptr)
            continue;
        const PlaceholderArt::FontStyle* style = PlaceholderArt::FindFontStyle(id.mId);
        if (!mOut.Check(style != nullptr, std::string("data/fonts: no style for ") + id.mId))
            return;
        xml += std::string("    <Font id=\"") + id.mId + "\" path=\"" + style->file + ".txt\"/>\n";
    }
    xml += "    <SetDefaults path=\"data/sound\" idprefix=\"\"/>\n";
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
    {
        if (id.mSound != nullptr)
            xml += std::string("    <Sound id=\"") + id.mId + "\" path=\"" + SoundFileName(id.mId) +
                   ".wav\"/>\n";
    }
    xml += "  </Resources>\n"
           "</ResourceManifest>\n";
    mOut.WriteText("data/data.xml", xml);
}

void DataGenerator::WriteFonts()
{
    for (const PlaceholderArt::FontStyle& style : PlaceholderArt::FontStyles())
        mOut.Check(PlaceholderArt::WriteFont(mOut.Path("data/fonts"), style),
                   std::string("data/fonts/") + style.file);
}

void DataGenerator::WriteSounds()
{
    const std::vector<uint8_t> silence = PlaceholderArt::SilentWav(kSoundMilliseconds);
    mOut.WriteBytes("data/sound/" + SoundFileName(kLoadingSound) + ".wav", silence);
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
    {
        if (id.mSound != nullptr)
            mOut.WriteBytes("data/sound/" + SoundFileName(id.mId) + ".wav", silence);
    }
}

void DataGenerator::WriteStages()
{
    for (int32_t stage = 0; stage < kStageCount; ++stage)
    {
        for (const StagePicture& picture : kStagePictures)
        {
            const std::string name = picture.path;
            const Size size = stage == 3 && name == "layer1" ? kStage3Layer1 : picture.size;
            const std::string file = StageFolder(stage) + "/" + name + ".png";
            mOut.Check(PlaceholderArt::WriteStagePicture(mOut.Path(file), name, size, stage), file);
        }
    }
}

void DataGenerator::WriteCursors()
{
    const std::string folder = "data/images/interface/cursors/";
    for (int32_t i = 0; i < kNumberedCursors; ++i)
        mOut.WriteBytes(folder + std::to_string(i) + ".cur", PlaceholderArt::Cursor(i));
    int32_t index = kNumberedCursors;
    for (const char* name : kNamedCursors)
        mOut.WriteBytes(folder + name + ".cur", PlaceholderArt::Cursor(index++));
}

void DataGenerator::WriteLevels()
{
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        for (int32_t file = 1; file <= kStageCount; ++file)
        {
            for (int32_t level = 1; level <= kLevelsPerStage; ++level)
            {
                const std::string name = std::string("data/levels/") + kModeFolders[mode] +
                                         "/level" + std::to_string(file) + "-" +
                                         std::to_string(level) + ".lev";
                WriteLevel(name, LevelDesigner::DesignLevel(mode, file, level));
            }
        }
    }
}

void DataGenerator::WriteLevel(const std::string& name, const Vela::CLevelData& level)
{
    if (mOut.Check(level.mPaths.size() == level.mVariants[0].mPathCount, name))
        mOut.WriteBytes(name, Vela::CLevelData::Serialize(level));
}

void DataGenerator::WriteMaps()
{
    for (int32_t map = 0; map < kMapCount; ++map)
    {
        const std::string name = "data/levels/map" + std::to_string(map) + ".lev";
        WriteLevel(name, LevelDesigner::DesignMap(map));
    }
}

void DataGenerator::WriteShortcut()
{
    // The game requires the file and hands it to the shell at exit; with no
    // address there is nothing to open.
    mOut.WriteText("play.url", "[InternetShortcut]\r\nURL=\r\n");
}

} // namespace DataGen
