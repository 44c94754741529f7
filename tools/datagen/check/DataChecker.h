#pragma once

#include "framework/sound/PcmTarget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vela
{
class CEngineResource;
class Font;
class VelaAppBase;
} // namespace Vela

namespace DataGen
{

// Loads a generated data set the way the game does and lists every missing
// or invalid item by name. Each part of the data set is one section of the
// table in DataChecker.cpp; a new kind of data adds a section there.
class DataChecker
{
public:
    // root is the folder of the birds program, the game's working folder.
    explicit DataChecker(const std::string& root);
    ~DataChecker();

    // Runs every section; true when nothing was found wrong.
    bool Run(Vela::VelaAppBase* app);
    const std::vector<std::string>& GetProblems() const { return mProblems; }
    // The data descriptor as read by the run; null before it.
    Vela::CEngineResource* GetResource() const { return mResource.get(); }
    int32_t GetItemsChecked() const { return mItems; }

    // Records one problem of a named item.
    void Problem(const std::string& item, const std::string& what);

private:
    void CheckManifest();
    void CheckSoundLevels();
    void CheckStages();
    void CheckCursors();
    void CheckDescriptor();
    void CheckTextTable();
    void CheckImageLists();
    void CheckTextFits();
    void CheckStackedTexts();
    void CheckBoardTitles();
    void CheckResultValues();
    void CheckFrames();
    void CheckLevels();
    void CheckGridRows();
    void CheckMaps();
    void CheckPlayFolder();

    struct Section
    {
        const char* name;
        void (DataChecker::*check)();
    };
    static const Section kSections[];

    // A sound found and decoded as the sound loader does it: the name with
    // ".wav", then the compressed formats; what is wrong, or empty.
    static std::string DecodeSound(const std::string& name, Vela::PcmBlock& pcm);

    // Where a cursor picture's arrow points: the first opaque pixel of its
    // leftmost opaque column, which must lie at the game's hot spot; what is
    // wrong, or empty. pixels are 0xAARRGGBB rows of stride pixels.
    static std::string CursorTipProblem(const uint32_t* pixels, int32_t stride, int32_t width,
                                        int32_t height);

    // A font of the manifest, or null (the manifest's section reports it).
    Vela::Font* FontOrNull(const char* id);
    // The first text a sample of the text fits stands for, or empty.
    std::string TextOf(const std::string& sample);

    // The texts of a level's variant: its name and tip keys.
    void CheckLevelTexts(const std::string& item, const char* nameKey, const char* tipKey);

    std::string mRoot;
    Vela::VelaAppBase* mApp = nullptr;
    // The data descriptor, read as the game reads it; null until its section ran.
    std::unique_ptr<Vela::CEngineResource> mResource;
    // The sound effects the manifest names, decoded by its section for the sounds' own.
    struct DecodedSound
    {
        std::string path;
        Vela::PcmBlock pcm;
    };
    std::vector<DecodedSound> mEffects;
    std::vector<std::string> mProblems;
    int32_t mItems = 0;
};

} // namespace DataGen
