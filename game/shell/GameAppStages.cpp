/*
 * Loads and frees the pictures of background stages, starts the switch from one stage to another,
 * and fills the decor lists from an adventure level. MoveBackgroundToStage turns a one-based stage
 * number into the zero-based one used by the rest of the stage code and hands it to ChangeStage,
 * which loads the pictures through LoadStageImages and then lets the parallax begin its switch.
 * PreloadAdventureLevel works apart from these: it reads a level file for the current player and
 * sorts its decor items into the back and front lists.
 */
#include "game/shell/GameApp.h"

#include "framework/graphics/MemoryImage.h"
#include "game/play/CLevelData.h"
#include "game/play/LevelFileNumbers.h"
#include "game/screens/CDecorParallax.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace Vela
{

namespace
{

// Track pieces in loading order, each with its slot.
struct PieceFile
{
    const char* mName;
    int32_t mSlot;
};

// The entries name slots 0 to 17 once each, so no picture overwrites another. Most pairs lie eight
// slots apart, such as part1 in 2 and part1_1 in 10, but ballss_1 goes to 17. Reordering the rows
// changes only the loading order.
const PieceFile kPieceFiles[StageImages::kPieces] = {
    {"ballss", 0}, {"ballss_1", 17}, {"h", 5},     {"h_1", 13},     {"v", 1},     {"v_1", 9},
    {"part1", 2},  {"part1_1", 10},  {"part2", 3}, {"part1_2", 11}, {"part3", 4}, {"part1_3", 12},
    {"part4", 6},  {"part1_4", 14},  {"part5", 7}, {"part1_5", 15}, {"part6", 8}, {"part1_6", 16}};

// Here the position itself is the slot in mTubes: tube_45_c is entry 10 and lands in slot 10, so
// reordering the names would swap pictures.
const char* const kTubeFiles[StageImages::kTubes] = {
    "tube_horizontal_c",  "tube_horizontal_l", "tube_horizontal_lt", "tube_horizontal_r",
    "tube_horizontal_rt", "tube_vertical_c",   "tube_vertical_t",    "tube_vertical_tt",
    "tube_vertical_b",    "tube_vertical_bt",  "tube_45_c",          "tube_45_t",
    "tube_45_tt",         "tube_45_b",         "tube_45_bt",         "tube_135_c",
    "tube_135_t",         "tube_135_tt",       "tube_135_b",         "tube_135_bt"};

std::string StagePath(int32_t stage, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats the tail first, then puts it behind the stage's folder: stage 2 with "layer%d" and 1
// gives data/images/layer/stage2/layer1. A tail longer than 95 characters is cut to leave room for
// the terminator.
std::string StagePath(int32_t stage, const char* format, ...)
{
    char rest[96];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(rest, sizeof(rest), format, arguments);
    va_end(arguments);
    char path[160];
    std::snprintf(path, sizeof(path), "data/images/layer/stage%d/%s", stage, rest);
    return path;
}

} // namespace

// Returns true once the required pictures are all in their slots. A stage number out of range just
// returns false, while a missing required picture also shuts the game down with a failure code.
bool GameApp::LoadStageImages(int32_t stage)
{
    if (stage < 0 || stage >= kStageRecords)
        return false;
    StageImages& images = mStageImages[stage];
    std::string missing;
    // A required picture that cannot be loaded ends the load.
    auto load = [&](MemoryImage*& slot, const std::string& path, bool required)
    {
        // After the first failure the remaining calls return here, so missing keeps the first path
        // that failed and the later slots are left alone.
        if (!missing.empty())
            return;
        MemoryImage* image = GetImage(path, true);
        if (image)
            image->Palettize();
        else if (required)
            missing = path;
        slot = image;
    };

    for (int32_t layer = 0; layer < 3; ++layer)
        load(images.mLayers[layer], StagePath(stage, "layer%d", layer), true);
    for (int32_t column = 0; column < 5; ++column)
        load(images.mColumns[column], StagePath(stage, "stolb/stolb%d", column), true);
    for (const PieceFile& piece : kPieceFiles)
        load(images.mPieces[piece.mSlot], StagePath(stage, "el/%s", piece.mName), true);
    for (int32_t tube = 0; tube < StageImages::kTubes; ++tube)
        load(images.mTubes[tube], StagePath(stage, "el/%s", kTubeFiles[tube]), true);
    // The files count from 1 and the slots from 0: connector1 goes to slot 0.
    for (int32_t connector = 1; connector <= StageImages::kConnectors; ++connector)
        load(images.mConnectors[connector - 1], StagePath(stage, "el/connector%d", connector),
             true);
    load(images.mWarning, StagePath(stage, "warning"), true);
    load(images.mDeadline, StagePath(stage, "deadline"), true);
    load(images.mDeadlineConnector, StagePath(stage, "deadline_connector"), true);
    if (!missing.empty())
    {
        RequestShutdown();
        FatalErrorBox(missing);
        mExitCode = kFailureExitCode;
        return false;
    }

    // The palm pictures are optional: one that cannot be loaded leaves a null slot, and the stage
    // still counts as loaded.
    load(images.mPalmLeaf, StagePath(stage, "palm_leaf"), false);
    load(images.mPalmLeavesBack, StagePath(stage, "palm_leafs_back"), false);
    load(images.mPalmLeavesFront, StagePath(stage, "palm_leafs_front"), false);
    load(images.mPalmShadow, StagePath(stage, "palm_shadow"), false);
    return true;
}

void GameApp::FreeStageImages(int32_t stage)
{
    if (stage >= 0 && stage < kStageRecords)
        mStageImages[stage].Free();
}

void GameApp::ChangeStage(int32_t stage)
{
    if (!mDecorParallax || mDecorParallax->IsBusy())
        return;
    // A stage whose pictures are already loaded is skipped, so it is neither loaded again nor
    // switched to from here.
    if (stage < 0 || stage >= kStages || mStageImages[stage].IsLoaded())
        return;
    if (LoadStageImages(stage))
        mDecorParallax->BeginStageSwitch(stage);
}

void GameApp::MoveBackgroundToStage(int32_t stage)
{
    // Stage 3 becomes index 2, and nothing happens if that is already mCurrentStage.
    if (stage - 1 != mCurrentStage)
        ChangeStage(stage - 1);
}

void GameApp::PreloadAdventureLevel()
{
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    if (!profile)
        return;
    // The profile's numbers index arrays below, so each is clamped first. The stage stays
    // one-based, hence the stage - 1 in the file lookup.
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const int32_t map = std::clamp(profile->mCurrentMap[mode], 0, CPlayerProfile::kMaps - 1);
    const int32_t stage = std::clamp(profile->mCurrentStage[mode], 1, CPlayerProfile::kStages);
    char path[64];
    // The last number is fixed at 1, so the decor comes from the stage's first level whatever
    // level the player has reached.
    std::snprintf(path, sizeof(path), "data/levels/adventure/level%d-%d.lev",
                  LevelFileNumbers[map][stage - 1], 1);
    CLevelData level;
    // A level that cannot be read leaves the background without decor.
    std::string error;
    if (!CLevelData::Read(path, level, map, mWidth, mHeight, false, &error))
    {
        LogErrorToFile(error);
        return;
    }
    const std::vector<CDecorItem>& items = level.mVariants[map].mDecor;
    if (items.empty())
        return;
    // Clearing waits until there is new decor to add; the returns above leave both lists and
    // DecorMode as they were.
    DecorBackList.Clear();
    DecorFrontList.Clear();
    for (const CDecorItem& item : items)
    {
        MemoryImage* image = mAppImages->GetImage(item.mName);
        if (item.mBack)
        {
            DecorBackList.Add(image, item, &DecorOffsetFast);
            continue;
        }
        // These four front items follow the slow offset on one-based stage 3 only. On another
        // stage the same names move with the fast one.
        const bool drifting =
            stage == 3 &&
            (std::strcmp(item.mName, "dekor1_2") == 0 || std::strcmp(item.mName, "dekor2_2") == 0 ||
             std::strcmp(item.mName, "dekor3_2") == 0 || std::strcmp(item.mName, "dekor4_2") == 0);
        DecorFrontList.Add(image, item, drifting ? &DecorOffsetSlow : &DecorOffsetFast);
    }
    DecorMode = 1;
}

} // namespace Vela
