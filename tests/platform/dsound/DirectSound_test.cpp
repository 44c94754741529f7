/*
 * Drives the DirectSound interfaces through their COM-style calls and judges them by return codes,
 * reported state and the samples that reach the mixer. The output runs offline, so playback
 * advances only when a test calls Render, and the count passed is in frames; this makes positions
 * and sample values exact. The fixture creates a window, loads the create function, makes a device
 * and sets its cooperative level before a test makes buffers. Hooks, which are global, force
 * failures or turn on the call log, and are reset around each test.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/dsound/DirectSoundHooks.h"
#include "platform/dsound/DirectSoundInterfaces.h"
#include "platform/module/Module.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"
#include "tests/support/MixerOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Platform;
using Vela::Testing::MixerOutput::Render;

namespace
{

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Block align and byte rate follow from the other values: 2 channels of 16 bits give 4 bytes a
// frame, and at 44100 frames that is 176400 bytes a second. Nothing is validated, as some tests
// need formats that must be refused.
WAVEFORMATEX Pcm(WORD channels, WORD bits, DWORD rate)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.wBitsPerSample = bits;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// Together these are the flags e0 that the call log test expects to see.
constexpr DWORD kControls = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

class DirectSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Offline mode has to be set before the device exists, since the tests pull the sound
        // themselves through Render.
        AudioOutput::Instance().SetOffline(true);
        ResetDirectSoundHooks();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.lpszClassName = "MainWindow";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(0, "MainWindow", "Test", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        // The function is looked up by name in the loaded module, so the module emulation is
        // exercised along with the sound.
        mCreate = reinterpret_cast<LPDIRECTSOUNDCREATE>(
            GetProcAddress(LoadLibraryA("dsound.dll"), "DirectSoundCreate"));
        ASSERT_NE(mCreate, nullptr);
        ASSERT_EQ(mCreate(nullptr, &mSound, nullptr), DS_OK);
        ASSERT_EQ(mSound->SetCooperativeLevel(mWindow, DSSCL_NORMAL), DS_OK);
    }
    void TearDown() override
    {
        for (IDirectSoundBuffer* buffer : mBuffers)
            buffer->Release();
        if (mSound)
            mSound->Release();
        // One more frame is rendered after the releases so that the mixer makes a pass without the
        // buffers; the checks then demand that no input is left and the output has closed.
        Render(1);
        EXPECT_EQ(AudioMixer::Instance().InputCount(), 0u);
        EXPECT_FALSE(AudioOutput::Instance().IsOpen());
        ResetDirectSoundHooks();
        ResetWindowing();
    }

    // The fixture owns the buffer and releases it in TearDown. A test that releases one itself
    // must also take it out of mBuffers.
    IDirectSoundBuffer* Make(WORD channels, WORD bits, DWORD rate, DWORD bytes,
                             DWORD flags = kControls)
    {
        WAVEFORMATEX format = Pcm(channels, bits, rate);
        DSBUFFERDESC desc = {DSBUFFERDESC_MINSIZE, flags, bytes, 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(mSound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (buffer)
            mBuffers.push_back(buffer);
        return buffer;
    }
    // A buffer of 16-bit frames of the one value per channel.
    IDirectSoundBuffer* Filled(WORD channels, DWORD rate, DWORD frames, std::vector<int16_t> frame)
    {
        IDirectSoundBuffer* buffer = Make(channels, 16, rate, frames * channels * 2);
        void* data = nullptr;
        DWORD bytes = 0;
        EXPECT_EQ(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        auto* samples = static_cast<int16_t*>(data);
        // The index modulo the channel count repeats the frame: with two channels, even samples
        // take frame[0] and odd ones frame[1]. The vector therefore needs at least one value per
        // channel.
        for (DWORD i = 0; i < bytes / 2; ++i)
            samples[i] = frame[i % channels];
        EXPECT_EQ(buffer->Unlock(data, bytes, nullptr, 0), DS_OK);
        return buffer;
    }

    HWND mWindow = nullptr;
    LPDIRECTSOUNDCREATE mCreate = nullptr;
    IDirectSound* mSound = nullptr;
    std::vector<IDirectSoundBuffer*> mBuffers;
};

} // namespace

TEST_F(DirectSoundTest, CreationAndTheCooperativeLevelCheckTheirArguments)
{
    IDirectSound* other = nullptr;
    EXPECT_EQ(mCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
    // The outer object only has to be non-null for the refusal, so the device pointer serves. The
    // output pointer must stay null.
    EXPECT_EQ(mCreate(nullptr, &other, reinterpret_cast<IUnknown*>(mSound)), DSERR_NOAGGREGATION);
    EXPECT_EQ(other, nullptr);
    DirectSoundHooks hooks;
    hooks.createResult = DSERR_NODRIVER;
    SetDirectSoundHooks(hooks);
    EXPECT_EQ(mCreate(nullptr, &other, nullptr), DSERR_NODRIVER);
    ResetDirectSoundHooks();

    EXPECT_EQ(mSound->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_INVALIDPARAM);
    EXPECT_EQ(mSound->SetCooperativeLevel(mWindow, 0), DSERR_INVALIDPARAM);
    // This hook concerns the priority level alone, which the successful switch to DSSCL_NORMAL
    // confirms while the hook is still set.
    hooks.priorityLevelResult = DSERR_ALLOCATED;
    SetDirectSoundHooks(hooks);
    EXPECT_EQ(mSound->SetCooperativeLevel(mWindow, DSSCL_PRIORITY), DSERR_ALLOCATED);
    EXPECT_EQ(mSound->SetCooperativeLevel(mWindow, DSSCL_NORMAL), DS_OK);
}

TEST_F(DirectSoundTest, ThePrimaryBufferFormatNeedsThePriorityLevel)
{
    DSBUFFERDESC desc = {DSBUFFERDESC_MINSIZE, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(mSound->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    mBuffers.push_back(primary);
    const WAVEFORMATEX wanted = Pcm(2, 16, 44100);
    // SetUp left the device at the normal level, so a valid format is refused until the priority
    // level is taken.
    EXPECT_EQ(primary->SetFormat(&wanted), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(mSound->SetCooperativeLevel(mWindow, DSSCL_PRIORITY), DS_OK);
    const WAVEFORMATEX odd = Pcm(2, 24, 44100);
    EXPECT_EQ(primary->SetFormat(&odd), DSERR_BADFORMAT);
    EXPECT_EQ(primary->SetFormat(&wanted), DS_OK);

    DWORD size = 0;
    // A null format asks for the size needed, which the second call then passes in; 18 bytes are a
    // WAVEFORMATEX with no extra data.
    ASSERT_EQ(primary->GetFormat(nullptr, 0, &size), DS_OK);
    EXPECT_EQ(size, 18u);
    WAVEFORMATEX format = {};
    ASSERT_EQ(primary->GetFormat(&format, size, nullptr), DS_OK);
    EXPECT_EQ(std::memcmp(&format, &wanted, sizeof(format)), 0);
    EXPECT_EQ(primary->Lock(0, 4, nullptr, nullptr, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    IDirectSoundBuffer* copy = nullptr;
    EXPECT_EQ(mSound->DuplicateSoundBuffer(primary, &copy), DSERR_INVALIDCALL);

    // A primary buffer is described without a size of its own, so the description that worked
    // above fails once it asks for 64 bytes.
    desc.dwBufferBytes = 64;
    EXPECT_EQ(mSound->CreateSoundBuffer(&desc, &copy, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, BufferDescriptionsAreChecked)
{
    struct Case
    {
        const char* what;
        DWORD size;
        DWORD bytes;
        WAVEFORMATEX format;
        bool noFormat;
        HRESULT expected;
    };
    WAVEFORMATEX floating = Pcm(1, 16, 22050);
    floating.wFormatTag = 3;
    WAVEFORMATEX badAlign = Pcm(2, 16, 22050);
    // Two channels of 16 bits need 4 bytes a frame, so an align of 2 contradicts the rest of the
    // format.
    badAlign.nBlockAlign = 2;
    // The refused rates sit just outside the range of 100 to 100000, and the refusals fall into
    // two kinds: a bad format gives DSERR_BADFORMAT, a bad size or a lacking format
    // DSERR_INVALIDPARAM.
    const Case cases[] = {
        {"description of 20 bytes", 20, 64, Pcm(1, 16, 22050), false, DS_OK},
        {"a longer description", sizeof(DSBUFFERDESC), 64, Pcm(2, 8, 8000), false, DS_OK},
        {"description too short", 16, 64, Pcm(1, 16, 22050), false, DSERR_INVALIDPARAM},
        {"no format", 20, 64, {}, true, DSERR_INVALIDPARAM},
        {"floating point", 20, 64, floating, false, DSERR_BADFORMAT},
        {"three channels", 20, 64, Pcm(3, 16, 22050), false, DSERR_BADFORMAT},
        {"24 bits", 20, 64, Pcm(1, 24, 22050), false, DSERR_BADFORMAT},
        {"block align", 20, 64, badAlign, false, DSERR_BADFORMAT},
        {"rate too low", 20, 64, Pcm(1, 16, 99), false, DSERR_BADFORMAT},
        {"rate too high", 20, 64, Pcm(1, 16, 100001), false, DSERR_BADFORMAT},
        {"too small", 20, 3, Pcm(1, 16, 22050), false, DSERR_INVALIDPARAM},
        {"too large", 20, DSBSIZE_MAX + 1, Pcm(1, 16, 22050), false, DSERR_INVALIDPARAM},
    };
    for (const Case& test : cases)
    {
        // The table is const while the description takes a pointer to a changeable format, so each
        // round works on a copy.
        WAVEFORMATEX format = test.format;
        DSBUFFERDESC desc = {test.size, kControls, test.bytes, 0,
                             test.noFormat ? nullptr : &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(mSound->CreateSoundBuffer(&desc, &buffer, nullptr), test.expected) << test.what;
        EXPECT_EQ(buffer != nullptr, test.expected == DS_OK) << test.what;
        if (buffer)
            buffer->Release();
    }
}

TEST_F(DirectSoundTest, ControlsRefuseValuesOutOfRangeAndKeepThePreviousOne)
{
    IDirectSoundBuffer* buffer = Make(1, 16, 22050, 64);
    ASSERT_EQ(buffer->SetVolume(-600), DS_OK);
    ASSERT_EQ(buffer->SetPan(300), DS_OK);
    ASSERT_EQ(buffer->SetFrequency(30000), DS_OK);
    // Volume only attenuates, so it runs from -10000 to 0, while pan runs to 10000 either way.
    // Each value tried is one step outside its range.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(100001), DSERR_INVALIDPARAM);
    LONG volume = 0;
    LONG pan = 0;
    DWORD frequency = 0;
    ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
    ASSERT_EQ(buffer->GetPan(&pan), DS_OK);
    ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
    EXPECT_EQ(volume, -600);
    EXPECT_EQ(pan, 300);
    EXPECT_EQ(frequency, 30000u);
    // This value stands for the rate the buffer was created with, so the frequency returns to
    // 22050 and not to the 30000 set before.
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
    EXPECT_EQ(frequency, 22050u);

    // The values below are all in range; they are refused because the buffer was created without
    // the control flags.
    IDirectSoundBuffer* plain = Make(1, 16, 22050, 64, DSBCAPS_STATIC);
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, LockHandsOutOneOrTwoRegions)
{
    IDirectSoundBuffer* buffer = Make(1, 8, 8000, 100);
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // Byte 80 plus 40 runs past the 100-byte end, so the lock wraps: 20 bytes from 80 to 100, then
    // 20 from the start. The second pointer is therefore the buffer's start, 80 below the first.
    ASSERT_EQ(buffer->Lock(80, 40, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(firstBytes, 20u);
    EXPECT_EQ(secondBytes, 20u);
    EXPECT_EQ(static_cast<uint8_t*>(first) - static_cast<uint8_t*>(second), 80);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), DS_OK);

    ASSERT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER),
              DS_OK);
    EXPECT_EQ(firstBytes, 100u);
    EXPECT_EQ(static_cast<uint8_t*>(first)[0], 0x80) << "8-bit silence";
    // Unlock checks what it is given: memory outside the buffer and a count larger than the buffer
    // are both refused, and the true region can still be unlocked afterwards.
    uint8_t foreign[4];
    EXPECT_EQ(buffer->Unlock(foreign, 4, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(first, 101, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), DS_OK);
    // Offset 100 is one past the last byte, so even a single byte there is out of range.
    EXPECT_EQ(buffer->Lock(100, 1, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 101, &first, &firstBytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);

    DirectSoundHooks hooks;
    hooks.lockResult = DSERR_BUFFERLOST;
    SetDirectSoundHooks(hooks);
    EXPECT_EQ(buffer->Lock(0, 4, &first, &firstBytes, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    // A failed lock must clear the pointer, which still held the region from the earlier lock.
    EXPECT_EQ(first, nullptr);
}

TEST_F(DirectSoundTest, VolumeAndPanFollowTheDecibelLaws)
{
    struct Case
    {
        LONG volume;
        LONG pan;
        double left;
        double right;
    };
    // Values are hundredths of a decibel, so the gain is 10 to the power of value / 2000: -600
    // gives 0.5012 and -2000 gives 0.1, while -10000 counts as silence. A positive pan lowers the
    // left side, a negative one the right, and this multiplies with the volume: -2000 with -600
    // gives 0.1 * 0.5012 = 0.05012 on the right.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},      {-600, 0, 0.5012, 0.5012}, {-2000, 0, 0.1, 0.1},
        {-10000, 0, 0.0, 0.0}, {0, 10000, 0.0, 1.0},      {0, -10000, 1.0, 0.0},
        {0, 2000, 0.1, 1.0},   {0, -600, 1.0, 0.5012},    {-2000, -600, 0.1, 0.05012},
    };
    IDirectSoundBuffer* buffer = Filled(2, 44100, 64, {20000, 20000});
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    for (const Case& test : cases)
    {
        ASSERT_EQ(buffer->SetVolume(test.volume), DS_OK);
        ASSERT_EQ(buffer->SetPan(test.pan), DS_OK);
        // The first frame after a change is thrown away and the next one measured, so the check
        // does not depend on the change taking effect at once.
        Render(1);
        const std::vector<int16_t> out = Render(1);
        EXPECT_NEAR(out[0], 20000 * test.left, 1.0) << test.volume << " " << test.pan;
        EXPECT_NEAR(out[1], 20000 * test.right, 1.0) << test.volume << " " << test.pan;
    }
}

TEST_F(DirectSoundTest, DuplicatesShareTheSamplesAndPlayOnTheirOwn)
{
    IDirectSoundBuffer* source = Filled(1, 44100, 32, {1234});
    ASSERT_EQ(source->SetVolume(-10000), DS_OK);
    ASSERT_EQ(source->SetFrequency(22050), DS_OK);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(mSound->DuplicateSoundBuffer(source, &copy), DS_OK);
    mBuffers.push_back(copy);
    DWORD frequency = 0;
    LONG volume = 0;
    ASSERT_EQ(copy->GetFrequency(&frequency), DS_OK);
    ASSERT_EQ(copy->GetVolume(&volume), DS_OK);
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(volume, -10000);

    // The duplicate began with the source's settings but owns its copy of them: raising its volume
    // must leave the source silent, as the sum rendered next shows.
    ASSERT_EQ(copy->SetVolume(0), DS_OK);
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(source->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Render(1)[0], 1234) << "the duplicate sounds, the silent source adds nothing";
    ASSERT_EQ(source->Stop(), DS_OK);
    DWORD status = 0;
    ASSERT_EQ(copy->GetStatus(&status), DS_OK);
    // Stopping the source does not stop the duplicate, and the looping flag of the source does not
    // appear in its status. At half the output rate its 32 frames last for 64, so it is still
    // running.
    EXPECT_EQ(status, DSBSTATUS_PLAYING);

    // Writing through the source changes what the duplicate plays.
    void* data = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(source->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::fill_n(static_cast<int16_t*>(data), bytes / 2, int16_t{-77});
    ASSERT_EQ(source->Unlock(data, bytes, nullptr, 0), DS_OK);
    EXPECT_EQ(Render(1)[0], -77);

    source->Release();
    // The source was made first and so is the first entry; it is removed because TearDown would
    // otherwise release it a second time.
    mBuffers.erase(mBuffers.begin());
    EXPECT_EQ(Render(1)[0], -77) << "the samples live while a duplicate holds them";

    DirectSoundHooks hooks;
    hooks.duplicateResult = DSERR_ALLOCATED;
    SetDirectSoundHooks(hooks);
    IDirectSoundBuffer* refused = nullptr;
    EXPECT_EQ(mSound->DuplicateSoundBuffer(copy, &refused), DSERR_ALLOCATED);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(DirectSoundTest, StatusAndPositionFollowPlayback)
{
    IDirectSoundBuffer* buffer = Filled(2, 44100, 100, {1, 1});
    // A starting value that is no valid status shows that the call writes a zero for an idle
    // buffer.
    DWORD status = 99;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    Render(40);
    DWORD play = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    // The position is in bytes: 40 frames of two 16-bit channels are 40 * 4 = 160. The buffer's
    // rate equals the output's, so one rendered frame consumes one of its frames.
    EXPECT_EQ(play, 160u);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    // 40 and 60 frames make up the 100 the buffer holds, so playback has just reached the end.
    Render(60);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u) << "a one-shot buffer stops at its end";

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // 250 frames run through the 100-frame buffer two and a half times, so it must have wrapped
    // and still be playing.
    Render(250);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(buffer->SetCurrentPosition(41), DS_OK);
    ASSERT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 40u) << "rounded down to a whole frame";
    // The buffer is 100 * 4 = 400 bytes long, so 400 is the first offset beyond it.
    EXPECT_EQ(buffer->SetCurrentPosition(400), DSERR_INVALIDPARAM);
    // The first argument of Play is reserved and must be zero.
    EXPECT_EQ(buffer->Play(1, 0, 0), DSERR_INVALIDPARAM);

    DirectSoundHooks hooks;
    hooks.statusResult = DSERR_BUFFERLOST;
    hooks.playResult = DSERR_BUFFERLOST;
    SetDirectSoundHooks(hooks);
    EXPECT_EQ(buffer->GetStatus(&status), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
}

TEST_F(DirectSoundTest, TheCallLogNamesBuffersValuesAndRefusals)
{
    DirectSoundHooks hooks;
    hooks.logCalls = true;
    // Logging starts after SetUp has made the device, so the log holds just the creation and the
    // two volume calls below.
    SetDirectSoundHooks(hooks);
    IDirectSoundBuffer* buffer = Make(1, 16, 22050, 64);
    buffer->SetVolume(-605);
    buffer->SetVolume(145);
    const std::vector<std::string> calls = TakeDirectSoundCalls();
    ASSERT_EQ(calls.size(), 3u);
    const std::string created = calls[0];
    // Buffer numbers are not fixed in advance, so the number is read from the end of the first
    // entry and expected again in the others.
    const std::string number = created.substr(created.rfind(' ') + 1);
    EXPECT_EQ(created,
              "device CreateSoundBuffer flags e0 bytes 64 format 1/22050/16 = buffer " + number);
    EXPECT_EQ(calls[1], "buffer " + number + " SetVolume -605");
    // A refused call is logged with its value and the result in hex; 80070057 is
    // DSERR_INVALIDPARAM.
    EXPECT_EQ(calls[2], "buffer " + number + " SetVolume 145 failed 80070057");
    // Taking the log also empties it, so a second take finds nothing.
    EXPECT_TRUE(TakeDirectSoundCalls().empty());
}
