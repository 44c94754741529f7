#include "tools/datagen/check/DataChecker.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "game/play/LevelFileBytes.h"
#include "game/shell/CDataFile.h"
#include "game/shell/GameResources.h"
#include "platform/cursor/CursorFileReader.h"
#include "tools/datagen/DataNames.h"

#include <filesystem>
#include <memory>

namespace DataGen
{

namespace
{

// A file read whole, as the game reads its data files.
bool LoadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    Vela::CDataFile file;
    if (!file.SetPath(path.c_str()) || !file.Load(false))
        return false;
    bytes->assign(file.mBuffer, file.mBuffer + file.mSize);
    return true;
}

// A sound file the game can play: RIFF WAVE with a PCM format chunk and data.
std::string WaveProblem(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!LoadFile(path, &bytes))
        return "cannot be read";
    auto tag = [&](size_t at, const char* four)
    { return bytes.size() >= at + 4 && std::equal(four, four + 4, bytes.begin() + at); };
    if (!tag(0, "RIFF") || !tag(8, "WAVE"))
        return "not a WAV file";
    bool format = false;
    bool data = false;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const uint32_t size = Vela::LevelFileBytes::GetUint(bytes.data() + at + 4);
        if (size > bytes.size() - at - 8)
            return "a chunk runs past the end of the file";
        if (tag(at, "fmt "))
            format = size >= 16 && bytes[at + 8] == 1 && bytes[at + 9] == 0;
        if (tag(at, "data"))
            data = true;
        at += 8 + size + (size & 1);
    }
    if (!format)
        return "no PCM format chunk";
    if (!data)
        return "no sample data";
    return "";
}

} // namespace

const DataChecker::Section DataChecker::kSections[] = {
    {"resource manifest", &DataChecker::CheckManifest},
    {"stage pictures", &DataChecker::CheckStages},
    {"cursors", &DataChecker::CheckCursors},
    {"levels", &DataChecker::CheckLevels},
    {"stage maps", &DataChecker::CheckMaps},
    {"program folder", &DataChecker::CheckPlayFolder},
    // Later: the data descriptor, its text table and the screen image lists.
};

bool DataChecker::Run(Vela::VelaAppBase* app)
{
    mApp = app;
    std::error_code error;
    // Every path of the data set is relative to the program's folder.
    std::filesystem::current_path(mRoot, error);
    if (error)
    {
        Problem(mRoot, "no such folder");
        return false;
    }
    for (const Section& section : kSections)
        (this->*section.check)();
    return mProblems.empty();
}

void DataChecker::Problem(const std::string& item, const std::string& what)
{
    mProblems.push_back(item + ": " + what);
}

void DataChecker::CheckManifest()
{
    Vela::ResourceManager* resources = mApp->mResourceManager;
    if (!resources->ReadManifestFile("data/data.xml"))
    {
        Problem("data/data.xml", resources->GetErrorText());
        return;
    }
    for (const char* group : {"Loading", "Game"})
    {
        if (!resources->LoadResources(group))
            Problem(std::string("group ") + group, resources->GetErrorText());
    }
    auto bind = [&](const char* id, bool font)
    {
        ++mItems;
        try
        {
            if (!font)
                resources->GetSoundThrow(id);
            else if (resources->GetFontThrow(id)->StringWidth("Birds 0123456789") <= 0)
                Problem(id, "draws nothing");
        }
        catch (const Vela::ResourceManagerException& exception)
        {
            Problem(id, exception.what());
        }
    };
    bind(kLoadingSound, false);
    for (const Vela::GameResourceId& id : Vela::GameResourceIds)
        bind(id.mId, id.mFont != nullptr);
    // And bound as the game binds them.
    if (!Vela::BindLoadingResources(resources) || !Vela::BindGameResources(resources))
        Problem("resource ids", "the game's binding fails");
    // The sound manager of a headless run takes any file, so the files are
    // checked here as the sound loader will read them.
    for (const auto& [id, res] : resources->mSoundMap)
    {
        const std::string problem = WaveProblem(res->mPath);
        if (!problem.empty())
            Problem(res->mPath, problem);
    }
}

void DataChecker::CheckStages()
{
    for (int32_t stage = 0; stage < kStageCount; ++stage)
    {
        const std::string folder = "data/images/layer/stage" + std::to_string(stage) + "/";
        for (const StagePicture& picture : kStagePictures)
        {
            ++mItems;
            const std::string path = folder + picture.path;
            // Found as the game finds it: by name, whatever the extension.
            std::unique_ptr<Vela::ImageLib::Image> image(Vela::ImageLib::GetImage(path, false));
            if (image == nullptr)
            {
                Problem(path, "missing or unreadable");
                continue;
            }
            const Size want =
                stage == 3 && std::string(picture.path) == "layer1" ? kStage3Layer1 : picture.size;
            if (image->mWidth != want.width || image->mHeight != want.height)
                Problem(path, "is " + std::to_string(image->mWidth) + "x" +
                                  std::to_string(image->mHeight) + ", not " +
                                  std::to_string(want.width) + "x" + std::to_string(want.height));
        }
    }
}

void DataChecker::CheckCursors()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < kNumberedCursors; ++i)
        names.push_back(std::to_string(i));
    for (const char* name : kNamedCursors)
        names.push_back(name);
    for (const std::string& name : names)
    {
        ++mItems;
        const std::string path = "data/images/interface/cursors/" + name + ".cur";
        std::vector<uint8_t> bytes;
        Platform::CursorImage image;
        std::string error;
        if (!LoadFile(path, &bytes))
            Problem(path, "missing");
        else if (!Platform::CursorFileReader::Read(bytes, &image, &error))
            Problem(path, error);
    }
}

void DataChecker::CheckPlayFolder()
{
    mItems += 2;
    std::vector<uint8_t> bytes;
    // The game refuses to start without it; its address may be empty.
    if (!LoadFile("play.url", &bytes))
        Problem("play.url", "missing");
    std::error_code error;
    if (!std::filesystem::is_directory("save", error))
        Problem("save", "no folder for saved games");
}

} // namespace DataGen
