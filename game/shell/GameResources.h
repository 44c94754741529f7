#pragma once

#include <cstdint>

namespace Vela
{

class Font;
class ResourceManager;

// The game's fonts and sound effects, each kept under the name of its resource id once
// its group has been loaded. The fonts belong to the resource manager. All are 0 until
// bound.
extern Font* FONT_GENERAL;
extern Font* FONT_GENERAL_BLACK;
extern Font* FONT_MINI_SCORE;
extern Font* FONT_NUMBER_SMALL;
extern Font* FONT_STAGE;
extern Font* FONT_STAGE_NAME;
extern Font* FONT_STAT_SCORES_BIG;
extern Font* FONT_STAT_TEXT;
extern Font* FONT_STAT_WHITE;
extern Font* FONT_STAT_YELOW;
extern Font* FONT_TUTORIAL;

extern int32_t SOUND_START_GAME;
extern int32_t SOUND_BACK_TR;
extern int32_t SOUND_BLACK_KAPUT;
extern int32_t SOUND_BOMB;
extern int32_t SOUND_BOMB_TR;
extern int32_t SOUND_BRULIK;
extern int32_t SOUND_BUTTON;
extern int32_t SOUND_CBOMB_TR;
extern int32_t SOUND_CICI;
extern int32_t SOUND_CLOSE_MUND;
extern int32_t SOUND_DBOMB;
extern int32_t SOUND_DBOMB_TR;
extern int32_t SOUND_DEFEAT;
extern int32_t SOUND_FENIX;
extern int32_t SOUND_FENIX_TR;
extern int32_t SOUND_FULL_BAR;
extern int32_t SOUND_GUIDE_TR;
extern int32_t SOUND_GUN_MOVE;
extern int32_t SOUND_INTER_0;
extern int32_t SOUND_INTER_1;
extern int32_t SOUND_INTER_2;
extern int32_t SOUND_NINJA;
extern int32_t SOUND_NINJA_TR;
extern int32_t SOUND_NON_SL;
extern int32_t SOUND_OPEN_MUND;
extern int32_t SOUND_OUT_SCREEN;
extern int32_t SOUND_PAUSE_TR;
extern int32_t SOUND_RAINBOW;
extern int32_t SOUND_RAINBOW_TR;
extern int32_t SOUND_RECOLOR_FENIX;
extern int32_t SOUND_RECOLOR_FENIX_TR;
extern int32_t SOUND_ROCKETB_TR;
extern int32_t SOUND_ROCKET_TR;
extern int32_t SOUND_SHOT;
extern int32_t SOUND_SL0_0;
extern int32_t SOUND_SL0_1;
extern int32_t SOUND_SL0_2;
extern int32_t SOUND_SL1;
extern int32_t SOUND_SL2;
extern int32_t SOUND_SL3;
extern int32_t SOUND_SL4;
extern int32_t SOUND_SLIDE;
extern int32_t SOUND_SLOW_TR;
extern int32_t SOUND_START;
extern int32_t SOUND_STOLB_0;
extern int32_t SOUND_STOLB_1;
extern int32_t SOUND_STOLB_2;
extern int32_t SOUND_SWAP;
extern int32_t SOUND_TRIPLE_ROCK_TR;
extern int32_t SOUND_UP_TR;
extern int32_t SOUND_WARNING;
extern int32_t SOUND_WIN;

// One id of the group "Game", in binding order: where its value is kept.
struct GameResourceId
{
    const char* mId;
    Font** mFont;    // null for a sound
    int32_t* mSound; // null for a font
};

constexpr int32_t kGameResourceIdCount = 62;
extern const GameResourceId GameResourceIds[kGameResourceIdCount];

// Binds "SOUND_START_GAME" of the group "Loading"; false when the manager lacks it.
bool BindLoadingResources(ResourceManager* manager);

// Binds the ids of the group "Game" in order; at the first one missing it stops and
// returns false, the ids before it bound and those after it unchanged.
bool BindGameResources(ResourceManager* manager);

} // namespace Vela
