/*
 * Checks how two settings choose the class that CreateMusicInterface builds, with a fake BASS
 * library in place of the real one.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/FModMusicInterface.h"
#include "platform/bass/BassFake.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using namespace Vela;

TEST(AppMusic, TheSettingsChooseTheMusicPlayer)
{
    Platform::PlatformFakeBass(Platform::BassFakeOptions());
    VelaAppBase app;
    std::unique_ptr<MusicInterface> music(app.CreateMusicInterface(nullptr));
    EXPECT_EQ(typeid(*music), typeid(BassMusicInterface)) << "the player the game runs with";
    EXPECT_EQ(Platform::TakeBassFakeCalls().front(), "BASS_Init 1 44100 0x0 null null");
    music.reset();

    app.mWantFMod = true;
    music.reset(app.CreateMusicInterface(nullptr));
    EXPECT_EQ(typeid(*music), typeid(FModMusicInterface));
    music.reset();

    // mWantFMod is still on here, so getting the plain base class shows that this setting takes
    // precedence; its LoadMusic then reports failure.
    app.mNoSoundNeeded = true;
    music.reset(app.CreateMusicInterface(nullptr));
    EXPECT_EQ(typeid(*music), typeid(MusicInterface)) << "sound off wins";
    EXPECT_FALSE(music->LoadMusic(0, "data/sound/menu_sample.ogg"));
    music.reset();
    Platform::PlatformRestoreBass();
}
