/*
 * Writes a data set file by file under one root, taking its content from fixed tables and from the
 * art, sound and level makers. Generate creates the folders first, then runs one step per kind of
 * file, and ends with a stamp. The steps share only mOut, which collects failures through Check; a
 * step may give up early, yet the next ones still run, and the result is settled at the end. Names
 * must agree between steps: the manifest and the sound writer both take theirs from SoundFileName,
 * and the text table and image lists go where BaseFolder points.
 */
#include "tools/datagen/DataGenerator.h"

#include "game/play/CLevelData.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/DataFields.h"
#include "game/shell/GameResources.h"
#include "tools/datagen/DataNames.h"
#include "tools/datagen/ImageLists.h"
#include "tools/datagen/LevelDesigner.h"
#include "tools/datagen/TextTable.h"
#include "tools/datagen/art/CursorArt.h"
#include "tools/datagen/art/FontArt.h"
#include "tools/datagen/art/ListArt.h"
#include "tools/datagen/art/StageArt.h"
#include "tools/datagen/synth/SoundEffects.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <string>

namespace DataGen
{

namespace
{

constexpr const char* kStamp = "data/.generated";

std::string StageFolder(int32_t stage)
{
    return "data/images/layer/stage" + std::to_string(stage);
}

} // namespace

std::string DataGenerator::SoundFileName(const std::string& id)
{
    // Only the part up to the first underscore goes, so "SOUND_START_GAME" gives "start_game".
    // Without an underscore, npos + 1 wraps to 0 and the whole id is kept.
    std::string name = id.substr(id.find('_') + 1);
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool DataGenerator::Generate()
{
    // The stamp goes last: a run that stops half way is run again.
    std::remove(mOut.Path(kStamp).c_str());
    WriteFolders();
    WriteDescriptor();
    WriteTextTable();
    WriteImageLists();
    WriteListPictures();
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
    // Asked again, since writing the stamp can itself fail.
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
        // Only the subfolders are named; the stage folder, where "layer0" and "warning" go, comes
        // as their parent.
        mOut.MakeFolder(StageFolder(stage) + "/stolb");
        mOut.MakeFolder(StageFolder(stage) + "/el");
    }
}

std::string DataGenerator::BaseFolder()
{
    const std::string path = kDescriptorPath;
    // Keeps the slash, so callers append a bare file name: "data/birds.qxm" gives "data/".
    return path.substr(0, path.rfind('/') + 1);
}

void DataGenerator::WriteDescriptor()
{
    Vela::CEngineHeader header;
    header.mWidth = kScreenWidth;
    header.mHeight = kScreenHeight;
    // Stops at the first text that does not fit its fixed-size field; the descriptor is then not
    // saved.
    const bool fits =
        Vela::SetFieldText(header.mProductName, sizeof(header.mProductName), kProductName) &&
        Vela::SetFieldText(header.mProductVersion, sizeof(header.mProductVersion),
                           kProductVersion) &&
        Vela::SetFieldText(header.mRegistryPrefix, sizeof(header.mRegistryPrefix),
                           kRegistryPrefix) &&
        Vela::SetFieldText(header.mTextTableName, sizeof(header.mTextTableName), kTextTableName);
    if (mOut.Check(fits, kDescriptorPath))
        mOut.Check(
            Vela::CEngineResource::SaveDescriptor(mOut.Path(kDescriptorPath).c_str(), header),
            kDescriptorPath);
}

void DataGenerator::WriteTextTable()
{
    const std::string file = BaseFolder() + kTextTableName + ".qxt";
    std::vector<Vela::CTextTableEntry> table;
    for (const GameText& text : TextTable::All())
    {
        Vela::CTextTableEntry entry;
        // One text that does not fit ends the step before the save, so a table lacking entries is
        // never written.
        if (!mOut.Check(entry.Set(text.key.c_str(), text.text.c_str()),
                        file + ": the text of \"" + text.key + "\" does not fit"))
            return;
        table.push_back(entry);
    }
    mOut.Check(Vela::CEngineResource::SaveTextTable(mOut.Path(file).c_str(), table), file);
}

void DataGenerator::WriteImageLists()
{
    for (const ImageList& list : ImageLists::All())
    {
        const std::string file = BaseFolder() + list.name + ".qxi";
        std::vector<Vela::CImageListEntry> records;
        for (const ListEntry& e : list.entries)
        {
            Vela::CImageListEntry record;
            const bool fits =
                Vela::SetFieldText(record.mName, sizeof(record.mName), e.name.c_str()) &&
                Vela::SetFieldText(record.mImageFile, sizeof(record.mImageFile), e.file.c_str());
            // Leaves the whole step, not just this list: the lists before it are already saved,
            // this one and those after it are not.
            if (!mOut.Check(fits, file + ": entry \"" + e.name + "\" does not fit"))
                return;
            record.mMode = e.mode;
            record.mX = e.x;
            record.mWidth = e.width;
            record.mY = e.y;
            record.mHeight = e.height;
            record.mFrameCount = e.frames;
            record.mFrameDelay = e.delay;
            records.push_back(record);
        }
        mOut.Check(Vela::CEngineResource::SaveImageList(mOut.Path(file).c_str(), records), file);
    }
}

void DataGenerator::WriteListPictures()
{
    // Keyed by file name alone: the first entry to name a file decides what is drawn, and later
    // ones are skipped even if their kind or size differs.
    std::set<std::string> written;
    for (const ImageList& list : ImageLists::All())
    {
        for (const ListEntry& e : list.entries)
        {
            // Lists may share a picture file; it is drawn once.
            if (e.file.empty() || !written.insert(e.file).second)
                continue;
            // Expects a folder in the entry's path; without a slash the whole name would be taken
            // for the folder.
            mOut.MakeFolder(e.file.substr(0, e.file.rfind('/')));
            mOut.Check(ListArt::Write(mOut.Path(e.file), e), e.file);
        }
    }
}

void DataGenerator::WriteManifest()
{
    std::string xml = "<?xml version=\"1.0\"?>\n"
                      "<!-- The game's fonts and sounds, by id and loading group. -->\n"
                      "<ResourceManifest>\n"
                      "  <Resources id=\"Loading\">\n"
                      "    <SetDefaults path=\"data/sound\" idprefix=\"\"/>\n";
    // Sound names carry no extension: the sound loader tries each format in turn.
    xml += std::string("    <Sound id=\"") + kLoadingSound + "\" path=\"" +
           SoundFileName(kLoadingSound) + "\"/>\n";
    xml += "  </Resources>\n"
           "  <Resources id=\"Game\">\n"
           "    <SetDefaults path=\"data/fonts\" idprefix=\"\"/>\n";
    // The table is walked twice, fonts here and sounds below, because each kind stands under its
    // own SetDefaults path.
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
    {
        if (id.mFont == nullptr)
            continue;
        const FontArt::Look* style = FontArt::Find(id.mId);
        // Must come before style->file is read. A font id without a style also leaves data.xml
        // unwritten, as the text is only saved at the end.
        if (!mOut.Check(style != nullptr, std::string("data/fonts: no style for ") + id.mId))
            return;
        xml += std::string("    <Font id=\"") + id.mId + "\" path=\"" + style->file + ".txt\"/>\n";
    }
    xml += "    <SetDefaults path=\"data/sound\" idprefix=\"\"/>\n";
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
    {
        if (id.mSound != nullptr)
            xml += std::string("    <Sound id=\"") + id.mId + "\" path=\"" + SoundFileName(id.mId) +
                   "\"/>\n";
    }
    xml += "  </Resources>\n"
           "</ResourceManifest>\n";
    mOut.WriteText("data/data.xml", xml);
}

void DataGenerator::WriteFonts()
{
    for (const FontArt::Look& look : FontArt::Looks())
    {
        std::string error;
        // The error text comes from the font writer itself; Check(false) only records it, and the
        // remaining fonts are still tried.
        if (!FontArt::Write(mOut.Path("data/fonts"), look, &error))
            mOut.Check(false, error);
    }
}

void DataGenerator::WriteSounds()
{
    // The loading sound is added by hand, just as the manifest lists it by hand in its own group;
    // the rest follow the same table and test as the manifest's sounds.
    std::vector<std::string> names = {SoundFileName(kLoadingSound)};
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
    {
        if (id.mSound != nullptr)
            names.push_back(SoundFileName(id.mId));
    }
    for (const std::string& name : names)
    {
        const std::string file = "data/sound/" + name + ".wav";
        Sound sound(SoundEffects::kRate, 0);
        // An unknown name is recorded as a failure and gets no file, rather than a silent one.
        if (mOut.Check(SoundEffects::Make(name, &sound), file + " (no such effect)"))
            mOut.WriteBytes(file, sound.ToWav());
    }
}

void DataGenerator::WriteStages()
{
    for (int32_t stage = 0; stage < kStageCount; ++stage)
    {
        for (const StagePicture& picture : kStagePictures)
        {
            const std::string name = picture.path;
            // Stages count from 0 here, so this is the folder "stage3": its "layer1" is 800x290
            // instead of the table's 400x300.
            const Size size = stage == 3 && name == "layer1" ? kStage3Layer1 : picture.size;
            const std::string file = StageFolder(stage) + "/" + name;
            mOut.Check(StageArt::Write(mOut.Path(file), name, size, stage), file);
        }
    }
}

void DataGenerator::WriteCursors()
{
    const std::string folder = "data/images/interface/cursors/";
    for (int32_t i = 0; i < kNumberedCursors; ++i)
        mOut.WriteBytes(folder + std::to_string(i) + ".cur", CursorArt::File(i));
    // Named cursors continue the numbering, "cur_bomb" as picture 8 up to "cur_tripple" as 13, so
    // reordering kNamedCursors would change which picture each file gets.
    int32_t index = kNumberedCursors;
    for (const char* name : kNamedCursors)
        mOut.WriteBytes(folder + name + ".cur", CursorArt::File(index++));
}

void DataGenerator::WriteLevels()
{
    for (int32_t mode = 0; mode < kModeCount; ++mode)
    {
        // This is the file number, not the stage it is played at: by kLevelFileNumbers, file 3 is
        // played at stage 1 on the last map. File and level count from 1, so the first name is
        // "data/levels/adventure/level1-1.lev".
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
    // The path count stated in the first variant must equal the number of paths held; otherwise
    // the file name is recorded as the failure and nothing is written.
    if (mOut.Check(level.mPaths.size() == level.mVariants[0].mPathCount, name))
        mOut.WriteBytes(name, Vela::CLevelData::Serialize(level));
}

void DataGenerator::WriteMaps()
{
    // Map files count from 0, "map0.lev" to "map4.lev", unlike the level files.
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
