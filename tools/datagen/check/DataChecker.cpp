/*
 * Walks a generated data set section by section and collects a line of text for each thing found
 * wrong. Run makes the data root the working folder and then calls the checks of kSections in
 * order. A check does not stop the ones after it: it appends to the shared problem list, and an
 * empty list at the end means success. The order matters, as the manifest's section loads the
 * fonts and decodes the sounds that later sections rely on.
 */
#include "tools/datagen/check/DataChecker.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/graphics/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/ResourceManagerSoundRes.h"
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/OggSoundReader.h"
#include "framework/sound/PcmTarget.h"
#include "framework/sound/SoundStream.h"
#include "framework/sound/WaveSoundReader.h"
#include "game/play/LevelFileBytes.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameResources.h"
#include "platform/cursor/CursorFileReader.h"
#include "tools/datagen/DataNames.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace DataGen
{

namespace
{

// Far larger than a cursor or the shortcut file.
constexpr int32_t kMaxCheckedFileSize = 1 << 20;

// A file read whole, as the game reads its data files.
bool LoadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    Vela::CDataFile file;
    if (!file.SetPath(path.c_str()) || !file.Load(false, kMaxCheckedFileSize))
        return false;
    // The bytes are copied out, so the caller's vector does not depend on the local file object
    // after the return.
    bytes->assign(file.mBuffer, file.mBuffer + file.mSize);
    return true;
}

} // namespace

// Run goes through this table from top to bottom, so an entry must stand below those whose results
// it uses. The layout checks need the descriptor's texts as well as the manifest's fonts, and they
// skip their text measurements without a report when either is absent.
const DataChecker::Section DataChecker::kSections[] = {
    {"resource manifest", &DataChecker::CheckManifest},
    {"stage pictures", &DataChecker::CheckStages},
    {"cursors", &DataChecker::CheckCursors},
    {"data descriptor", &DataChecker::CheckDescriptor},
    {"text table", &DataChecker::CheckTextTable},
    {"image lists", &DataChecker::CheckImageLists},
    // After the manifest, whose fonts measure the texts.
    {"texts in their places", &DataChecker::CheckTextFits},
    {"texts clear of each other", &DataChecker::CheckStackedTexts},
    {"titles in one place", &DataChecker::CheckBoardTitles},
    {"values beside their labels", &DataChecker::CheckResultValues},
    {"boards inside their frames", &DataChecker::CheckFrames},
    // After the manifest, which names the sound effects.
    {"sounds as heard", &DataChecker::CheckSoundLevels},
    {"levels", &DataChecker::CheckLevels},
    {"arcade rows clear of the HUD", &DataChecker::CheckGridRows},
    {"stage maps", &DataChecker::CheckMaps},
    {"program folder", &DataChecker::CheckPlayFolder},
};

DataChecker::DataChecker(const std::string& root) : mRoot(root) {}

std::string DataChecker::DecodeSound(const std::string& name, Vela::PcmBlock& pcm)
{
    struct Format
    {
        const char* extension;
        bool (*read)(Vela::SoundStream&, Vela::PcmTarget&);
    };
    // The wave reader takes a third argument, so a lambda without captures wraps it to fit the
    // function pointer the table shares with the other two readers.
    static const Format kFormats[] = {
        {".wav", [](Vela::SoundStream& stream, Vela::PcmTarget& target)
         { return Vela::ReadWaveSound(stream, target, nullptr); }},
        {".ogg", Vela::ReadOggSound},
        {".au", Vela::ReadAuSound},
    };
    for (const Format& format : kFormats)
    {
        // The first file that opens decides the result. A .wav that cannot be decoded is therefore
        // reported even when a good .ogg of the same name lies beside it.
        const auto stream = Vela::FileSoundStream::Open((name + format.extension).c_str());
        if (!stream)
            continue;
        // Adding 1 to the extension skips its dot, so the message for a bad .ogg begins with "ogg
        // file".
        if (!format.read(*stream, pcm))
            return std::string(format.extension + 1) + " file cannot be decoded";
        if (pcm.mData.empty())
            return "holds no samples";
        return "";
    }
    return "missing";
}

// Defined here because mResource points to a class the header only declares; deleting it needs the
// complete CEngineResource, which this file includes.
DataChecker::~DataChecker() = default;

bool DataChecker::Run(Vela::VelaAppBase* app)
{
    mApp = app;
    std::error_code error;
    // Every path of the data set is relative to the program's folder.
    std::filesystem::current_path(mRoot, error);
    // With an error code given, a failed change of folder does not throw. The sections are then
    // left out, as their relative paths would be looked up in the wrong place. A successful change
    // holds for the whole process and lasts beyond Run.
    if (error)
    {
        Problem(mRoot, "no such folder");
        return false;
    }
    for (const Section& section : kSections)
        (this->*section.check)();
    // The list is not emptied at the start, so problems recorded through Problem before the run
    // make the result false too.
    return mProblems.empty();
}

void DataChecker::Problem(const std::string& item, const std::string& what)
{
    mProblems.push_back(item + ": " + what);
}

void DataChecker::CheckManifest()
{
    Vela::ResourceManager* resources = mApp->mResourceManager;
    // Without a readable manifest there are no ids to look up, so the section ends with this one
    // problem.
    if (!resources->ReadManifestFile("data/data.xml"))
    {
        Problem("data/data.xml", resources->GetErrorText());
        return;
    }
    // A group that fails is recorded and the loop goes on, so the other group is still loaded and
    // its ids can be checked.
    for (const char* group : {"Loading", "Game"})
    {
        if (!resources->LoadResources(group))
            Problem(std::string("group ") + group, resources->GetErrorText());
    }
    // Looks up one id and turns the exception of a failed lookup into a problem, so the remaining
    // ids are still tried. A font must also give the sample text a width above 0, which finds a
    // font that loads but cannot draw these characters.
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
        // Only a sound that decodes is moved into mEffects. One that fails is reported here and
        // kept out of the list the later section works on.
        DecodedSound sound{res->mPath, {}};
        const std::string problem = DecodeSound(sound.path, sound.pcm);
        if (!problem.empty())
            Problem(sound.path, problem);
        else
            mEffects.push_back(std::move(sound));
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
            // Stage 3 has a layer1 of its own size; the other pictures must match the size in
            // their table entry.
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
        // The tests form one chain because each needs what the one before it produced: bytes, then
        // a decoded image, then a hot spot in its place. A cursor therefore gets at most one
        // problem, and the tip is searched only when the rest holds.
        if (!LoadFile(path, &bytes))
            Problem(path, "missing");
        else if (!Platform::CursorFileReader::Read(bytes, &image, &error))
            Problem(path, error);
        else if (image.hotX != Vela::kGameCursorHotX || image.hotY != Vela::kGameCursorHotY)
            Problem(path, "hot spot at (" + std::to_string(image.hotX) + ", " +
                              std::to_string(image.hotY) + "), not at the game's (" +
                              std::to_string(Vela::kGameCursorHotX) + ", " +
                              std::to_string(Vela::kGameCursorHotY) + ")");
        else
        {
            // The width also serves as the stride, so the rows are taken to follow each other
            // without padding.
            const std::string tip =
                CursorTipProblem(image.pixels.data(), image.width, image.width, image.height);
            if (!tip.empty())
                Problem(path, tip);
        }
    }
}

std::string DataChecker::CursorTipProblem(const uint32_t* pixels, int32_t stride, int32_t width,
                                          int32_t height)
{
    // The arrow's outline may reach a pixel past its tip either way.
    constexpr int32_t kSlack = 2;
    // Columns are searched from the left and each from its top. The first opaque pixel met settles
    // the answer either way, and later pixels are not looked at.
    for (int32_t x = 0; x < width; ++x)
    {
        for (int32_t y = 0; y < height; ++y)
        {
            // The top byte is the alpha, and half opaque is the limit: 0x7FFFFFFF gives 127 and is
            // skipped, 0x80000000 gives 128 and counts.
            if ((pixels[y * stride + x] >> 24) < 128)
                continue;
            // Each axis is compared on its own, so with a slack of 2 a pixel 2 right of and 2
            // above the hot spot passes, while one 3 to the right does not.
            if (std::abs(x - Vela::kGameCursorHotX) <= kSlack &&
                std::abs(y - Vela::kGameCursorHotY) <= kSlack)
                return "";
            return "the arrow's tip at (" + std::to_string(x) + ", " + std::to_string(y) +
                   "), not at the hot spot (" + std::to_string(Vela::kGameCursorHotX) + ", " +
                   std::to_string(Vela::kGameCursorHotY) + ") where the game draws the mouse";
        }
    }
    return "shows nothing";
}

void DataChecker::CheckPlayFolder()
{
    // The two items are play.url, which is loaded but not interpreted, and the save folder.
    mItems += 2;
    std::vector<uint8_t> bytes;
    // The game refuses to start without it; its address may be empty.
    if (!LoadFile("play.url", &bytes))
        Problem("play.url", "missing");
    std::error_code error;
    // The result is false both for a path that does not exist and for a plain file called save, so
    // either is reported.
    if (!std::filesystem::is_directory("save", error))
        Problem("save", "no folder for saved games");
}

} // namespace DataGen
