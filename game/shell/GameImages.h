#pragma once

#include <cstdint>

namespace Vela
{

class CEngineImageBase;
class DDImage;
class MemoryImage;

// The pictures of the application-wide image list that the background, the menus and the
// play screen draw, looked up once by the loading thread. The list owns them; an entry the
// list lacks is null.
struct CGameImages
{
    static constexpr int32_t kColors = 8;
    static constexpr int32_t kGunKinds = 9;
    static constexpr int32_t kChainBonusTypes = 15;
    static constexpr int32_t kSpecialKinds = 12;
    static constexpr int32_t kFirstSpecialKind = 16;
    static constexpr int32_t kGlowKinds = 8;
    static constexpr int32_t kFirstGlowKind = 20;
    static constexpr int32_t kDiamonds = 4;

    // Suffixes of the per-colour bird pictures "bird<colour><suffix>".
    enum BirdSuffix
    {
        kPlain,
        kGlow,
        kHit,
        kFlySmall,
        kFly,
        kTakeOff,
        kYawn,
        kHappyE,
        kHappyM,
        kHappyR,
        kMove,
        kSad,
        kBirdSuffixCount
    };
    // "gun<n>" and the suffixes of "bird<n><suffix>", by gun-bird number.
    enum GunSuffix
    {
        kGun,
        kGunA,
        kGunV,
        kGunInA,
        kGunS,
        kGunInS,
        kGunSuffixCount
    };

    MemoryImage* mWater0 = nullptr;
    MemoryImage* mWater1 = nullptr;
    MemoryImage* mWaterAlpha = nullptr;
    MemoryImage* mWater2 = nullptr;
    MemoryImage* mWater3 = nullptr;
    MemoryImage* mWaterAlpha2 = nullptr;
    MemoryImage* mIslandLeft = nullptr;
    MemoryImage* mIslandRight = nullptr;

    MemoryImage* mBirds[kBirdSuffixCount][kColors] = {};
    MemoryImage* mGunBirds[kGunSuffixCount][kGunKinds] = {};
    // By chain-bird bonus type 1..15 at index type - 1; type 11 has none.
    MemoryImage* mChainBonus[kChainBonusTypes] = {};
    // By special kind 16..27 at index kind - 16.
    MemoryImage* mSpecials[kSpecialKinds] = {};
    // By special kind 20..27 at index kind - 20.
    MemoryImage* mSpecialGlows[kGlowKinds] = {};
    MemoryImage* mDiamonds[kDiamonds] = {};

    MemoryImage* mBirdCrazy = nullptr;
    MemoryImage* mFinalBird = nullptr;
    MemoryImage* mMainGun = nullptr;
    MemoryImage* mTileGun = nullptr;
    MemoryImage* mConnector = nullptr;
    MemoryImage* mBlick = nullptr;
    MemoryImage* mGoldDust = nullptr;
    MemoryImage* mDempher = nullptr;
    MemoryImage* mDempherArrow = nullptr;
    MemoryImage* mCoin = nullptr;
    MemoryImage* mSparkTrail = nullptr;
    MemoryImage* mGlow = nullptr;
    MemoryImage* mSplashSmall = nullptr;
    MemoryImage* mSplashBig = nullptr;
    MemoryImage* mFeatherSmall = nullptr;
    MemoryImage* mFeatherBig = nullptr;
    MemoryImage* mMainBonus = nullptr;
    MemoryImage* mClouds = nullptr;

    // The stage background's water and islands.
    void BindWater(const CEngineImageBase& list);
    // Everything else; the per-colour and per-kind tables are emptied first.
    void BindPlay(const CEngineImageBase& list);
    // Forgets every reference (the list is about to release its images).
    void Clear();
};

extern CGameImages GameImages;

// The play screen's off-screen boards, under and over the birds; made by the loading
// thread, owned by the application.
extern DDImage* BoardImage1;
extern DDImage* BoardImage2;
// Grows whenever the boards are drawn afresh, so that a picture kept of them is known to be old.
extern int32_t BoardImageSerial;

// The cel rows of an image as a frame count; a missing image counts as one frame, so
// that a remainder can be taken by it.
int32_t FrameCountOf(const MemoryImage* image);

} // namespace Vela
