/*
 * Looks up the game's pictures by name in the application's image list and keeps the pointers in
 * arrays, so that drawing code can index them instead of searching by name. BindWater and BindPlay
 * bind separate groups and do not depend on each other. BindPlay also fills GameCursorImages,
 * which lies outside the class, and Clear resets both. The name tables give the order: an entry's
 * position is its index in the matching array.
 */
#include "game/shell/GameImages.h"

#include "framework/graphics/MemoryImage.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/GameCursor.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace Vela
{

CGameImages GameImages;
DDImage* BoardImage1 = nullptr;
DDImage* BoardImage2 = nullptr;
int32_t BoardImageSerial = 0;

namespace
{

// The position is the first index of mBirds: "_hit" is entry 2, so bird3_hit goes to mBirds[2][3].
const char* const kBirdSuffixes[CGameImages::kBirdSuffixCount] = {
    "",      "_g",      "_hit",    "_f_sm",   "_f",    "_in_f",
    "_yawn", "_happ_e", "_happ_m", "_happ_r", "_move", "_sade_r"};

const char* const kGunBirdSuffixes[CGameImages::kGunSuffixCount] = {"",      "_a", "_v",
                                                                    "_in_a", "_s", "_in_s"};

// Type 11 has no picture.
const char* const kChainBonusNames[CGameImages::kChainBonusTypes] = {
    "bird_pause_tr", "bird_slow_tr",  "bird_back_tr",  "bird_help_tr",    "bird_up_tr",
    "rainbow_tr",    "bird_bomb_tr",  "rock_tr",       "bird_fenix_tr",   "bird_cbomb_tr",
    nullptr,         "bird_rockb_tr", "bird_ninja_tr", "bird_tr_rock_tr", "bird_cfenix_tr"};

// The first entry, monetka, is also bound on its own as mCoin.
const char* const kSpecialNames[CGameImages::kSpecialKinds] = {
    "monetka",      "bird_fenix",   "bird_cfenix", "bird_help", "bird_bomb",  "bird_rock",
    "bird_rainbow", "bird_tr_rock", "bird_ninja",  "bird_alco", "bird_rockb", "bird_c_bomb"};

// This table has its own numbering: bird_bomb_g is 0 here, while bird_bomb is 4 among the
// specials, so an index into one does not fit the other.
const char* const kSpecialGlowNames[CGameImages::kGlowKinds] = {
    "bird_bomb_g",  "bird_rocket_g", "bird_rainbow_g", "bird_tr_rocket_g",
    "bird_ninja_g", "bird_alko_g",   "bird_rbomb_g",   "bird_cbomb_g"};

} // namespace

void CGameImages::BindWater(const CEngineImageBase& list)
{
    mWater0 = list.GetImage("water0");
    mWater1 = list.GetImage("water1");
    mWaterAlpha = list.GetImage("water_alph");
    mWater2 = list.GetImage("water2");
    mWater3 = list.GetImage("water3");
    mWaterAlpha2 = list.GetImage("water_alph2");
    mIslandLeft = list.GetImage("island_l");
    mIslandRight = list.GetImage("island_r");
}

void CGameImages::BindPlay(const CEngineImageBase& list)
{
    char name[48];
    for (int32_t suffix = 0; suffix < kBirdSuffixCount; ++suffix)
    {
        for (int32_t colour = 0; colour < kColors; ++colour)
        {
            std::snprintf(name, sizeof(name), "bird%d%s", colour, kBirdSuffixes[suffix]);
            mBirds[suffix][colour] = list.GetImage(name);
        }
    }
    // The row kGun takes its picture from a gun name and the other rows from bird names: for
    // number 2, gun2 and then names such as bird2_in_a. The empty first suffix is therefore not
    // used.
    for (int32_t number = 0; number < kGunKinds; ++number)
    {
        std::snprintf(name, sizeof(name), "gun%d", number);
        mGunBirds[kGun][number] = list.GetImage(name);
        for (int32_t suffix = kGunA; suffix < kGunSuffixCount; ++suffix)
        {
            std::snprintf(name, sizeof(name), "bird%d%s", number, kGunBirdSuffixes[suffix]);
            mGunBirds[suffix][number] = list.GetImage(name);
        }
    }
    // The picture number equals the index of the system cursor handle, so one GameCursorIndex
    // selects both.
    for (int32_t cursor = 0; cursor < kGameCursorCount; ++cursor)
    {
        std::snprintf(name, sizeof(name), "cursor%d", cursor);
        GameCursorImages[cursor] = list.GetImage(name);
    }
    // Types count from 1 and the array from 0, so the missing type 11 is index 10. Its null name
    // is tested here and gives a null picture without a lookup.
    for (int32_t type = 0; type < kChainBonusTypes; ++type)
        mChainBonus[type] =
            kChainBonusNames[type] ? list.GetImage(kChainBonusNames[type]) : nullptr;
    for (int32_t kind = 0; kind < kSpecialKinds; ++kind)
        mSpecials[kind] = list.GetImage(kSpecialNames[kind]);
    for (int32_t kind = 0; kind < kGlowKinds; ++kind)
        mSpecialGlows[kind] = list.GetImage(kSpecialGlowNames[kind]);
    for (int32_t diamond = 0; diamond < kDiamonds; ++diamond)
    {
        // Files are numbered from 1: diamond1 goes to index 0.
        std::snprintf(name, sizeof(name), "diamond%d", diamond + 1);
        mDiamonds[diamond] = list.GetImage(name);
    }

    mBirdCrazy = list.GetImage("bird_8_crazy");
    mFinalBird = list.GetImage("final_bird");
    mMainGun = list.GetImage("main_gun");
    mTileGun = list.GetImage("tile_gun");
    mConnector = list.GetImage("connector");
    mBlick = list.GetImage("blick");
    mGoldDust = list.GetImage("gold_dust");
    mDempher = list.GetImage("dempher");
    mDempherArrow = list.GetImage("dempher_arr");
    mCoin = list.GetImage("monetka");
    mSparkTrail = list.GetImage("spark_sleif");
    mGlow = list.GetImage("glow");
    mSplashSmall = list.GetImage("splash_small");
    mSplashBig = list.GetImage("splash_big");
    mFeatherSmall = list.GetImage("patel_sm");
    mFeatherBig = list.GetImage("patel_bg");
    mMainBonus = list.GetImage("main_bonus");
    mClouds = list.GetImage("clouds");
}

void CGameImages::Clear()
{
    *this = CGameImages();
    // The cursor pictures are not members, so the assignment above does not reach them. Only the
    // pointers are dropped; no picture is deleted here.
    std::fill(std::begin(GameCursorImages), std::end(GameCursorImages), nullptr);
}

int32_t FrameCountOf(const MemoryImage* image)
{
    // The result is at least 1, even for a null image or one without rows, so a frame number can
    // be divided by it.
    return image && image->mNumRows > 0 ? image->mNumRows : 1;
}

} // namespace Vela
