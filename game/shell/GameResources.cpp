/*
 * Defines the globals that hold the fonts and sound numbers, and fills them by asking a resource
 * manager for each id by name. One start sound is bound on its own by the first function; the
 * other ids sit in a table that the second function walks from top to bottom. Each table entry
 * pairs the id text with the address of its global, so the loop needs no code per resource. Both
 * functions turn a resource manager exception into a false return, and code that reads a global
 * before its binding succeeds sees the initial null or 0.
 */
#include "game/shell/GameResources.h"

#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"

namespace Vela
{

Font* FONT_GENERAL = nullptr;
Font* FONT_GENERAL_BLACK = nullptr;
Font* FONT_MINI_SCORE = nullptr;
Font* FONT_NUMBER_SMALL = nullptr;
Font* FONT_STAGE = nullptr;
Font* FONT_STAGE_NAME = nullptr;
Font* FONT_STAT_SCORES_BIG = nullptr;
Font* FONT_STAT_TEXT = nullptr;
Font* FONT_STAT_WHITE = nullptr;
Font* FONT_STAT_YELOW = nullptr;
Font* FONT_TUTORIAL = nullptr;

// Bound by BindLoadingResources alone, so it has no entry in GameResourceIds.
int32_t SOUND_START_GAME = 0;
int32_t SOUND_BACK_TR = 0;
int32_t SOUND_BLACK_KAPUT = 0;
int32_t SOUND_BOMB = 0;
int32_t SOUND_BOMB_TR = 0;
int32_t SOUND_BRULIK = 0;
int32_t SOUND_BUTTON = 0;
int32_t SOUND_CBOMB_TR = 0;
int32_t SOUND_CICI = 0;
int32_t SOUND_CLOSE_MUND = 0;
int32_t SOUND_DBOMB = 0;
int32_t SOUND_DBOMB_TR = 0;
int32_t SOUND_DEFEAT = 0;
int32_t SOUND_FENIX = 0;
int32_t SOUND_FENIX_TR = 0;
int32_t SOUND_FULL_BAR = 0;
int32_t SOUND_GUIDE_TR = 0;
int32_t SOUND_GUN_MOVE = 0;
int32_t SOUND_INTER_0 = 0;
int32_t SOUND_INTER_1 = 0;
int32_t SOUND_INTER_2 = 0;
int32_t SOUND_NINJA = 0;
int32_t SOUND_NINJA_TR = 0;
int32_t SOUND_NON_SL = 0;
int32_t SOUND_OPEN_MUND = 0;
int32_t SOUND_OUT_SCREEN = 0;
int32_t SOUND_PAUSE_TR = 0;
int32_t SOUND_RAINBOW = 0;
int32_t SOUND_RAINBOW_TR = 0;
int32_t SOUND_RECOLOR_FENIX = 0;
int32_t SOUND_RECOLOR_FENIX_TR = 0;
int32_t SOUND_ROCKETB_TR = 0;
int32_t SOUND_ROCKET_TR = 0;
int32_t SOUND_SHOT = 0;
int32_t SOUND_SL0_0 = 0;
int32_t SOUND_SL0_1 = 0;
int32_t SOUND_SL0_2 = 0;
int32_t SOUND_SL1 = 0;
int32_t SOUND_SL2 = 0;
int32_t SOUND_SL3 = 0;
int32_t SOUND_SL4 = 0;
int32_t SOUND_SLIDE = 0;
int32_t SOUND_SLOW_TR = 0;
int32_t SOUND_START = 0;
int32_t SOUND_STOLB_0 = 0;
int32_t SOUND_STOLB_1 = 0;
int32_t SOUND_STOLB_2 = 0;
int32_t SOUND_SWAP = 0;
int32_t SOUND_TRIPLE_ROCK_TR = 0;
int32_t SOUND_UP_TR = 0;
int32_t SOUND_WARNING = 0;
int32_t SOUND_WIN = 0;

// The # operator turns the variable's name into the id text: VELA_FONT_ID(FONT_STAGE) gives
// "FONT_STAGE", &FONT_STAGE and a null sound pointer. Renaming a variable therefore also changes
// the id looked up.
#define VELA_FONT_ID(name)                                                                         \
    {                                                                                              \
#name, &name, nullptr                                                                      \
    }
#define VELA_SOUND_ID(name)                                                                        \
    {                                                                                              \
#name, nullptr, &name                                                                      \
    }

// The 11 fonts and 51 sounds make up kGameResourceIdCount, 62. Change the count together with the
// list: an extra entry fails to compile, but a missing one compiles and leaves a last entry whose
// three pointers are all null.
const GameResourceId GameResourceIds[kGameResourceIdCount] = {
    VELA_FONT_ID(FONT_GENERAL),
    VELA_FONT_ID(FONT_GENERAL_BLACK),
    VELA_FONT_ID(FONT_MINI_SCORE),
    VELA_FONT_ID(FONT_NUMBER_SMALL),
    VELA_FONT_ID(FONT_STAGE),
    VELA_FONT_ID(FONT_STAGE_NAME),
    VELA_FONT_ID(FONT_STAT_SCORES_BIG),
    VELA_FONT_ID(FONT_STAT_TEXT),
    VELA_FONT_ID(FONT_STAT_WHITE),
    VELA_FONT_ID(FONT_STAT_YELOW),
    VELA_FONT_ID(FONT_TUTORIAL),
    VELA_SOUND_ID(SOUND_BACK_TR),
    VELA_SOUND_ID(SOUND_BLACK_KAPUT),
    VELA_SOUND_ID(SOUND_BOMB),
    VELA_SOUND_ID(SOUND_BOMB_TR),
    VELA_SOUND_ID(SOUND_BRULIK),
    VELA_SOUND_ID(SOUND_BUTTON),
    VELA_SOUND_ID(SOUND_CBOMB_TR),
    VELA_SOUND_ID(SOUND_CICI),
    VELA_SOUND_ID(SOUND_CLOSE_MUND),
    VELA_SOUND_ID(SOUND_DBOMB),
    VELA_SOUND_ID(SOUND_DBOMB_TR),
    VELA_SOUND_ID(SOUND_DEFEAT),
    VELA_SOUND_ID(SOUND_FENIX),
    VELA_SOUND_ID(SOUND_FENIX_TR),
    VELA_SOUND_ID(SOUND_FULL_BAR),
    VELA_SOUND_ID(SOUND_GUIDE_TR),
    VELA_SOUND_ID(SOUND_GUN_MOVE),
    VELA_SOUND_ID(SOUND_INTER_0),
    VELA_SOUND_ID(SOUND_INTER_1),
    VELA_SOUND_ID(SOUND_INTER_2),
    VELA_SOUND_ID(SOUND_NINJA),
    VELA_SOUND_ID(SOUND_NINJA_TR),
    VELA_SOUND_ID(SOUND_NON_SL),
    VELA_SOUND_ID(SOUND_OPEN_MUND),
    VELA_SOUND_ID(SOUND_OUT_SCREEN),
    VELA_SOUND_ID(SOUND_PAUSE_TR),
    VELA_SOUND_ID(SOUND_RAINBOW),
    VELA_SOUND_ID(SOUND_RAINBOW_TR),
    VELA_SOUND_ID(SOUND_RECOLOR_FENIX),
    VELA_SOUND_ID(SOUND_RECOLOR_FENIX_TR),
    VELA_SOUND_ID(SOUND_ROCKETB_TR),
    VELA_SOUND_ID(SOUND_ROCKET_TR),
    VELA_SOUND_ID(SOUND_SHOT),
    VELA_SOUND_ID(SOUND_SL0_0),
    VELA_SOUND_ID(SOUND_SL0_1),
    VELA_SOUND_ID(SOUND_SL0_2),
    VELA_SOUND_ID(SOUND_SL1),
    VELA_SOUND_ID(SOUND_SL2),
    VELA_SOUND_ID(SOUND_SL3),
    VELA_SOUND_ID(SOUND_SL4),
    VELA_SOUND_ID(SOUND_SLIDE),
    VELA_SOUND_ID(SOUND_SLOW_TR),
    VELA_SOUND_ID(SOUND_START),
    VELA_SOUND_ID(SOUND_STOLB_0),
    VELA_SOUND_ID(SOUND_STOLB_1),
    VELA_SOUND_ID(SOUND_STOLB_2),
    VELA_SOUND_ID(SOUND_SWAP),
    VELA_SOUND_ID(SOUND_TRIPLE_ROCK_TR),
    VELA_SOUND_ID(SOUND_UP_TR),
    VELA_SOUND_ID(SOUND_WARNING),
    VELA_SOUND_ID(SOUND_WIN),
};

#undef VELA_FONT_ID
#undef VELA_SOUND_ID

bool BindLoadingResources(ResourceManager* manager)
{
    try
    {
        // The assignment happens only after the lookup returns, so a throw leaves the old value in
        // place.
        SOUND_START_GAME = manager->GetSoundThrow("SOUND_START_GAME");
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }
    return true;
}

// The manager is used without a null check, so the caller must pass a valid one.
bool BindGameResources(ResourceManager* manager)
{
    // The try encloses the whole loop, so the first failure ends it and nothing is rolled back. If
    // FONT_STAGE, the fifth entry, is missing, the four fonts before it stay bound and no sound is
    // bound. Another call starts again from the first entry.
    try
    {
        for (const GameResourceId& id : GameResourceIds)
        {
            // Exactly one of the two pointers is set in an entry, so a null mFont means that
            // mSound is valid.
            if (id.mFont)
                *id.mFont = manager->GetFontThrow(id.mId);
            else
                *id.mSound = manager->GetSoundThrow(id.mId);
        }
    }
    catch (const ResourceManagerException&)
    {
        // Only this exception type becomes false; another type would pass through to the caller.
        return false;
    }
    return true;
}

} // namespace Vela
