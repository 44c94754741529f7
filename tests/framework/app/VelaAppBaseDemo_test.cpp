/*
 * Checks how demos are recorded, played back and numbered. Input and values from outside are
 * packed into one bit stream, and playback hands them out again at the update they belong to. Most
 * tests record with one app, pass its buffer to a second one through StartPlaying and compare what
 * the widgets or callers there receive. A record stores only the updates passed since the previous
 * record, so the stream makes sense only when it is read from the front and in the order it was
 * written.
 */
#include "framework/app/DemoFile.h"
#include "framework/app/DemoStream.h"
#include "framework/debug/HTTPTransfer.h"
#include "framework/widgets/EditWidget.h"
#include "platform/input/VirtualKeys.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "platform/window/MessageApi.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using namespace Vela::Test;
using Events = std::vector<std::string>;

namespace
{

// Builds a stream the way the recorder packs it, field by field.
class Stream
{
public:
    Buffer mBuffer;

    // A long record is a 4-bit delta, a 0 bit and a 5-bit command, with the payload added through
    // Bits. The delta ends at 15, so a longer gap has to be bridged with filler records.
    Stream& Long(int32_t delta, int32_t command)
    {
        mBuffer.WriteBits(delta, 4);
        mBuffer.WriteBits(0, 1);
        mBuffer.WriteBits(command, 5);
        return *this;
    }
    // The 1 bit marks the short form, which leaves a single bit for the command and so has room
    // for two commands.
    Stream& Short(int32_t delta, int32_t command)
    {
        mBuffer.WriteBits(delta, 4);
        mBuffer.WriteBits(1, 1);
        mBuffer.WriteBits(command, 1);
        return *this;
    }
    // Appends a payload field. A negative value is cut to its low bits, so -2 in 8 bits is stored
    // as 254.
    Stream& Bits(int32_t value, int32_t count)
    {
        mBuffer.WriteBits(value, count);
        return *this;
    }
    std::vector<uint8_t> Bytes() const
    {
        return std::vector<uint8_t>(mBuffer.GetDataPtr(),
                                    mBuffer.GetDataPtr() + mBuffer.GetDataLen());
    }
};

std::vector<uint8_t> BytesOf(const Buffer& buffer)
{
    // An empty buffer returns early, so its data pointer is not used.
    if (buffer.GetDataLen() == 0)
        return {};
    return std::vector<uint8_t>(buffer.GetDataPtr(), buffer.GetDataPtr() + buffer.GetDataLen());
}

// Puts an app at the beginning of a playback. Reading is rewound, deltas count from update 0
// again, and the next thing expected in the stream is a command. Calls made on the app before this
// still go to the real store and disk.
void StartPlaying(VelaAppBase& app, const Buffer& stream)
{
    app.mPlayingDemoBuffer = true;
    app.mDemoBuffer = stream;
    app.mDemoBuffer.SeekFront();
    app.mLastDemoUpdateCnt = 0;
    app.mDemoNeedsCommand = true;
}

MSG Message(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    MSG record = {};
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    return record;
}

// Two apps share one registry key, one recording and one ready to play. Only the player holds the
// input widget, so mLog shows what a replay delivers and not what was fed to the recorder.
class AppDemoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the reload, which then finds the store in the temporary folder.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        PlatformRegistryReload();
        for (LoggingApp* app : {&mRecorder, &mPlayer})
        {
            app->mRegKey = "Vela\\Demo";
            app->mWidgetManager->SetSize(640, 480);
            app->mMouseIn = true;
        }
        mWidget.Resize(0, 0, 640, 480);
        mPlayer.mWidgetManager->AddWidget(&mWidget);
        mPlayer.mWidgetManager->SetFocus(&mWidget);
        mRecorder.mRecordingDemoBuffer = true;
    }
    // The widget is declared last and so is destroyed before the player, whose manager must have
    // let go of it by then.
    void TearDown() override { mPlayer.mWidgetManager->RemoveWidget(&mWidget); }

    // The recorder hands the messages on at the update.
    void Record(int32_t update, const std::vector<MSG>& messages)
    {
        // The records take their deltas from this count, so it is set before the messages are
        // processed.
        mRecorder.mUpdateCount = update;
        for (const MSG& message : messages)
            mRecorder.mDeferredMessages.push_back(message);
        mRecorder.ProcessDeferredMessages(false);
    }

    TempFolder mFolder;
    EventLog mLog;
    EventLog mAppLog;
    LoggingApp mRecorder{&mAppLog};
    LoggingApp mPlayer{&mAppLog};
    InputWidget mWidget{&mLog};
};

} // namespace

TEST_F(AppDemoTest, InputIsPackedIntoRecordsAndReplayedAtItsUpdates)
{
    Record(40, {Message(WM_KEYDOWN, 'A')});
    Record(41, {Message(WM_MOUSEMOVE, 0, MAKELPARAM(31, 0)),
                Message(WM_MOUSEMOVE, 0, MAKELPARAM(63, 0)),
                Message(WM_RBUTTONDOWN, 0, MAKELPARAM(63, 0)),
                Message(WM_RBUTTONUP, 0, MAKELPARAM(63, 0)),
                Message(WM_MOUSEWHEEL, MAKEWPARAM(0, -240), 0),
                Message(WM_LBUTTONDOWN, 0, MAKELPARAM(63, 0)),
                Message(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -7)), Message(WM_CHAR, 'a')});

    Stream expected;
    // Forty updates after the start: two fillers of 15, then the key.
    expected.Long(15, DemoLongCommand::Filler).Long(15, DemoLongCommand::Filler);
    expected.Long(10, DemoLongCommand::KeyDown).Bits('A', 8);
    // 31 pixels is a short move, 32 more an absolute one.
    expected.Short(1, DemoShortCommand::MouseMove).Bits(31, 6).Bits(0, 6);
    // Six signed bits reach from -32 to 31, so a step of 32 no longer fits. The position itself,
    // 63, is then stored in 12 bits.
    expected.Long(0, DemoLongCommand::MouseTo).Bits(63, 12).Bits(0, 12);
    // A right release: down bit 0 and the code -1 in 3 bits (7).
    expected.Short(0, DemoShortCommand::MouseButton).Bits(1, 1).Bits(7, 3);
    expected.Short(0, DemoShortCommand::MouseButton).Bits(0, 1).Bits(7, 3);
    // A wheel notch is 120, so -240 is stored as -2 notches.
    expected.Long(0, DemoLongCommand::MouseWheel).Bits(-2, 8);
    expected.Short(0, DemoShortCommand::MouseButton).Bits(1, 1).Bits(1, 3);
    // The step from 63 to -5 is -68, too far for a short move, and 12 signed bits keep the minus
    // signs.
    expected.Long(0, DemoLongCommand::MouseTo).Bits(-5, 12).Bits(-7, 12);
    expected.Long(0, DemoLongCommand::Char).Bits('a', 8);
    EXPECT_EQ(BytesOf(mRecorder.mDemoBuffer), expected.Bytes());

    // Played back, the records reach the widgets at the same updates, and a
    // drag outside the window keeps its sign.
    StartPlaying(mPlayer, mRecorder.mDemoBuffer);
    for (int32_t update = 0; update <= 41; ++update)
    {
        // Every update from 0 to 41 is replayed and its log emptied, so a record delivered too
        // early shows up just as a missing one does.
        mPlayer.mUpdateCount = update;
        mPlayer.ReplayDemoEvents();
        const Events events = mLog.Take();
        if (update == 40)
            EXPECT_EQ(events, Events{"key down 65"});
        else if (update == 41)
            EXPECT_EQ(events, (Events{"move 31,0", "move 63,0", "down 63,0 -1", "up 63,0 -1",
                                      "wheel -2", "down 63,0 1", "drag -5,-7", "char a"}));
        else
            EXPECT_EQ(events, Events{}) << update;
    }
    EXPECT_TRUE(DemoStreamAtEnd(mPlayer.mDemoBuffer));
}

TEST_F(AppDemoTest, TypingIntoAPasswordFieldIsNotRecordedInClear)
{
    // The focused widget decides what is recorded. With a password character set, the key code of
    // a letter becomes 0 and the typed character becomes the mask, while a cursor key keeps its
    // code because it gives nothing away.
    EditWidget password(1, nullptr);
    password.mPasswordChar = '*';
    mRecorder.mWidgetManager->AddWidget(&password);
    mRecorder.mWidgetManager->SetFocus(&password);
    Record(0, {Message(WM_KEYDOWN, 'X'), Message(WM_CHAR, 'x'), Message(WM_KEYDOWN, VK_LEFT)});
    mRecorder.mWidgetManager->RemoveWidget(&password);

    Stream expected;
    expected.Long(0, DemoLongCommand::KeyDown).Bits(0, 8);
    expected.Long(0, DemoLongCommand::Char).Bits('*', 8);
    expected.Long(0, DemoLongCommand::KeyDown).Bits(VK_LEFT, 8);
    EXPECT_EQ(BytesOf(mRecorder.mDemoBuffer), expected.Bytes());
    EXPECT_EQ(password.mString, "x") << "the field itself got the real character";
}

TEST_F(AppDemoTest, PlaybackServesRecordedOutsideValuesWithoutTouchingThem)
{
    const std::string file = mFolder.Write("data.bin", "file bytes");
    EXPECT_TRUE(mRecorder.RegistryWriteInteger("Level", 5));
    int32_t level = 0;
    EXPECT_TRUE(mRecorder.RegistryReadInteger("Level", &level));
    // A failed read is recorded as well, so that playback can report the failure without asking
    // the store.
    EXPECT_FALSE(mRecorder.RegistryReadInteger("Missing", &level));
    Buffer read;
    EXPECT_TRUE(mRecorder.ReadBufferFromFile(file, &read));
    EXPECT_FALSE(mRecorder.ReadBufferFromFile(mFolder.Path("none"), &read));
    std::string text = "pasted";
    mRecorder.DemoSyncString(text);
    uint8_t flag = 5;
    // The byte is treated as a flag: 5 turns into 1 already while recording, so both runs go on
    // with the same value.
    mRecorder.DemoSyncByte(flag);
    EXPECT_EQ(flag, 1);

    // Another machine: other settings, no file.
    PlatformRegistryReload();
    // The player is not playing yet, so this 9 does reach the store. A 5 read later can only come
    // from the stream.
    mPlayer.RegistryWriteInteger("Level", 9);
    std::remove(file.c_str());
    StartPlaying(mPlayer, mRecorder.mDemoBuffer);

    // The calls from here on repeat the recorder's in the same order, since each one takes the
    // next record. The 6 is dropped, as the 9 found in the store at the end shows.
    EXPECT_TRUE(mPlayer.RegistryWriteInteger("Level", 6)) << "the recorded result";
    level = 0;
    EXPECT_TRUE(mPlayer.RegistryReadInteger("Level", &level));
    EXPECT_EQ(level, 5);
    level = 77;
    // A replayed failure leaves the caller's variable alone.
    EXPECT_FALSE(mPlayer.RegistryReadInteger("Missing", &level));
    EXPECT_EQ(level, 77);
    Buffer replayed;
    EXPECT_TRUE(mPlayer.ReadBufferFromFile(file, &replayed));
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(replayed.GetDataPtr()), replayed.GetDataLen()),
        "file bytes");
    EXPECT_FALSE(mPlayer.ReadBufferFromFile(mFolder.Path("none"), &replayed));
    std::string synced = "other";
    mPlayer.DemoSyncString(synced);
    EXPECT_EQ(synced, "pasted");
    flag = 0;
    mPlayer.DemoSyncByte(flag);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(mPlayer.mDemoInvalid);

    // The store kept what this machine had.
    mPlayer.mPlayingDemoBuffer = false;
    EXPECT_TRUE(mPlayer.RegistryReadInteger("Level", &level));
    EXPECT_EQ(level, 9);
}

// The state summary of an end-to-end run lists what came from outside; a
// replay lists the same even where the store and the disk now differ.
TEST_F(AppDemoTest, TheStateSummaryListsTheOutsideReadsAlikeInARecordingAndItsReplay)
{
    const std::string file = mFolder.Write("data.bin", "file bytes");
    // Setting a state file path is what makes an app keep a list of its reads.
    for (LoggingApp* app : {&mRecorder, &mPlayer})
        app->mStateFilePath = mFolder.Path(app == &mRecorder ? "recorded" : "played");
    // Both apps make the same reads in the same order, so that each record meets the call it was
    // made for. The last read passes true to go round the demo, and so is neither recorded nor
    // listed.
    auto readAll = [&](VelaAppBase& app)
    {
        int32_t level = 0;
        app.RegistryReadInteger("Level", &level);
        app.RegistryReadInteger("Missing", &level);
        char text[16] = {};
        DWORD type = REG_NONE;
        DWORD length = sizeof(text);
        app.RegistryRead("Name", &type, reinterpret_cast<BYTE*>(text), &length);
        Buffer read;
        app.ReadBufferFromFile(file, &read);
        app.ReadBufferFromFile(mFolder.Path("none"), &read);
        app.ReadBufferFromFile(file, &read, true);
    };
    mRecorder.RegistryWriteInteger("Level", 5);
    mRecorder.RegistryWriteString("Name", "abc");
    readAll(mRecorder);
    // Integers are listed by value, raw data and files by length and hash. "abc" has type 1,
    // REG_SZ, and counts 3 bytes, so the terminator is not included.
    const Events expected = {
        "registry Level 5",
        "registry Missing absent",
        "registry Name type 1 bytes 3 hash 440920331",
        "file " + file + " 10 bytes hash 4078977936",
        "file " + mFolder.Path("none") + " absent",
    };
    EXPECT_EQ(mRecorder.mStateReads, expected) << "a bypassing read is not the demo's";

    PlatformRegistryReload();
    mPlayer.RegistryWriteInteger("Level", 9);
    // The store and the file now both differ from the recording, so a read that went past the
    // stream would change a line of the list.
    mFolder.Write("data.bin", "changed");
    StartPlaying(mPlayer, mRecorder.mDemoBuffer);
    // The recorder made these two writes before its reads, so their records have to be used up
    // first. The values passed here do not matter.
    mPlayer.RegistryWriteInteger("Level", 6);
    mPlayer.RegistryWriteString("Name", "x");
    readAll(mPlayer);
    EXPECT_EQ(mPlayer.mStateReads, expected);

    // The file: the update count and the generator first, then the reads.
    mPlayer.mUpdateCount = 12;
    mPlayer.WriteStateSummary();
    const std::string written = mFolder.Read("played");
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(written.rfind("updates 12\nnext random ", 0), 0u) << written;
    EXPECT_NE(written.find("\nregistry Level 5\nregistry Missing absent\n"), std::string::npos);

    // Without a state file nothing is kept.
    LoggingApp plain(&mAppLog);
    plain.mRegKey = "Vela\\Demo";
    readAll(plain);
    EXPECT_TRUE(plain.mStateReads.empty());
}

TEST_F(AppDemoTest, AReplayedValueNeverOverrunsTheCallersBuffer)
{
    // The write is recorded too, which is why the player has to repeat it before its read.
    EXPECT_TRUE(mRecorder.RegistryWriteString("Name", "a long recorded value"));
    char text[64] = {};
    DWORD type = REG_NONE;
    DWORD length = sizeof(text);
    EXPECT_TRUE(mRecorder.RegistryRead("Name", &type, reinterpret_cast<BYTE*>(text), &length));

    StartPlaying(mPlayer, mRecorder.mDemoBuffer);
    EXPECT_TRUE(mPlayer.RegistryWriteString("Name", "x"));
    // The recorded text has 21 characters and this buffer has room for 4. The read must fail
    // without writing a part of it.
    char small[4] = {'-', '-', '-', '-'};
    length = sizeof(small);
    EXPECT_FALSE(mPlayer.RegistryRead("Name", &type, reinterpret_cast<BYTE*>(small), &length));
    EXPECT_EQ(std::string(small, 4), "----");
    EXPECT_FALSE(mPlayer.mDemoInvalid) << "the record was taken whole; the stream stays in step";
}

TEST_F(AppDemoTest, AfterTheUserClosedThePlaybackNothingMoreIsServed)
{
    mRecorder.RegistryWriteInteger("Level", 5);
    int32_t recorded = 0;
    mRecorder.RegistryReadInteger("Level", &recorded);
    StartPlaying(mPlayer, mRecorder.mDemoBuffer);
    // From here on writes report success and reads fail with the variable unchanged. Neither takes
    // a record, so the read position stays where it was.
    mPlayer.mManualShutdown = true;
    const int32_t position = mPlayer.mDemoBuffer.GetReadBitPos();
    EXPECT_TRUE(mPlayer.RegistryWriteInteger("Level", 1));
    int32_t level = 3;
    EXPECT_FALSE(mPlayer.RegistryReadInteger("Level", &level));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(mPlayer.mDemoBuffer.GetReadBitPos(), position);
}

TEST_F(AppDemoTest, ARecordOfAnotherCommandStopsPlaybackAsInvalid)
{
    Stream stream;
    // The registry read finds this key record where its own should be. The matching record behind
    // it does not help, because playback does not search ahead.
    stream.Long(0, DemoLongCommand::KeyDown).Bits('A', 8);
    stream.Long(0, DemoLongCommand::RegistryRead).Bits(0, 1);
    StartPlaying(mPlayer, stream.mBuffer);
    int32_t value = 0;
    EXPECT_FALSE(mPlayer.RegistryReadInteger("Level", &value));
    EXPECT_TRUE(mPlayer.mDemoInvalid);
    EXPECT_TRUE(mPlayer.mShutdown);
    EXPECT_EQ(mAppLog.Take(), Events{"fatal: Invalid demo file."});
    // Nothing more is read from the stream, and no second message comes.
    EXPECT_FALSE(mPlayer.RegistryReadInteger("Level", &value));
    EXPECT_EQ(mAppLog.Take(), Events{});

    // Running out of records where one is expected is the same.
    LoggingApp ended(&mAppLog);
    ended.mRegKey = "Vela\\Demo";
    // An empty stream has no record for the write, which then returns false although a write after
    // a manual shutdown returns true.
    StartPlaying(ended, Buffer());
    EXPECT_FALSE(ended.RegistryWriteInteger("Level", 1));
    EXPECT_EQ(mAppLog.Take(), Events{"fatal: Invalid demo file."});
}

TEST_F(AppDemoTest, UpdatesWaitForTheRecordsOfTheirUpdateAndForTheEndOfLoading)
{
    Stream stream;
    // Deltas add up: loading ends at update 2 and the key comes at 2 + 1 = 3.
    stream.Long(2, DemoLongCommand::LoadingCompleted);
    stream.Long(1, DemoLongCommand::KeyDown).Bits('K', 8);
    StartPlaying(mPlayer, stream.mBuffer);
    // The player's own loading is done from the start, so only the stream can hold
    // mLoadingCompleted back.
    mPlayer.mLoadingThreadFinished = true;

    // Records are replayed before the update is tried, and the result tells whether it was carried
    // out.
    auto step = [&]
    {
        mPlayer.ReplayDemoEvents();
        return mPlayer.UpdateApp();
    };
    EXPECT_TRUE(step());
    EXPECT_TRUE(step());
    EXPECT_EQ(mPlayer.mUpdateCount, 2);
    EXPECT_FALSE(mPlayer.mLoadingCompleted) << "the recording saw loading end only at update 2";
    EXPECT_TRUE(step());
    EXPECT_TRUE(mPlayer.mLoadingCompleted);
    EXPECT_EQ(mLog.Take(), Events{});
    // The key of update 3 is handed on; at the end of the stream the run
    // holds at the last record's update.
    EXPECT_FALSE(step());
    EXPECT_EQ(mLog.Take(), Events{"key down 75"});
    EXPECT_FALSE(step());
    EXPECT_EQ(mPlayer.mUpdateCount, 3);

    // A real loading thread slower than the recorded one is waited for.
    LoggingApp slow(&mAppLog);
    Stream early;
    // The filler five updates ahead keeps the stream from being at its end, which would also hold
    // updates back. The refusal below is therefore due to the loading thread alone.
    early.Long(0, DemoLongCommand::LoadingCompleted).Long(5, DemoLongCommand::Filler);
    StartPlaying(slow, early.mBuffer);
    slow.ReplayDemoEvents();
    EXPECT_FALSE(slow.UpdateApp());
    slow.mLoadingThreadFinished = true;
    EXPECT_TRUE(slow.UpdateApp());
}

// The HTTP transfer and the crash catcher reach the stream through the link
// the application installs for its lifetime.
TEST(AppDemoLink, ServesTheHttpTransferAndFinishesTheDemoAtACrash)
{
    // Declared outside the inner block, so the app is gone and its link removed before the last
    // check, while the folder still exists.
    TempFolder folder;
    {
        VelaAppBase app;
        DemoStreamLink* link = GetDemoStreamLink();
        ASSERT_EQ(link, &app.mDemoStreamLink);

        // A transfer's recorded result arrives at its update, without a connection.
        HTTPTransfer transfer;
        transfer.Clear();
        // The record has to carry the id that the transfer will have after sending, two above the
        // present one. The assertion after the request confirms this before the result is polled.
        const int32_t id = transfer.mTransferId + 2;
        Stream stream;
        stream.Long(3, HTTPTransfer::DemoCommandHttpResult).Bits(id, 32).Bits(XFER_STATUS_404, 8);
        stream.mBuffer.WriteString("recorded");
        StartPlaying(app, stream.mBuffer);
        transfer.SendRawRequest("127.0.0.1:9", "GET / HTTP/1.1\r\n\r\n");
        ASSERT_EQ(transfer.mTransferId, id);
        // The record is due at update 3, so at 2 the transfer still counts as running.
        app.mUpdateCount = 2;
        EXPECT_EQ(transfer.PollResult(), XFER_RUNNING);
        app.mUpdateCount = 3;
        EXPECT_EQ(transfer.PollResult(), XFER_STATUS_404);
        EXPECT_EQ(transfer.GetContent(), "recorded");
        EXPECT_TRUE(DemoStreamAtEnd(app.mDemoBuffer));

        // A crash stamps its update with a filler record and writes the file.
        app.mPlayingDemoBuffer = false;
        app.mDemoBuffer.Clear();
        // Recording starts afresh after the playback above. Without this reset the delta would be
        // counted from update 3 instead of 0.
        app.mLastDemoUpdateCnt = 0;
        app.mRecordingDemoBuffer = true;
        app.mDemoFileName = folder.Path("crash.dmo");
        app.mProductVersion = "1.0";
        app.mUpdateCount = 20;
        // Writes the time passed as far as the delta of a new record: for 20 updates a whole
        // filler of 15 and then a 5. The two writes that follow complete that record, and the file
        // is written only after them, so the stream does not end in the middle of a record.
        link->WriteTimingBlock();
        app.mDemoBuffer.WriteBits(0, 1);
        app.mDemoBuffer.WriteBits(DemoLongCommand::Filler, 5);
        link->WriteDemoFile();

        const std::vector<uint8_t> bytes = folder.ReadBytes("crash.dmo");
        DemoFile demo;
        std::string error;
        // Parsing is given the same version as the app that wrote the file.
        ASSERT_TRUE(demo.Parse(bytes.data(), bytes.size(), "1.0", &error)) << error;
        EXPECT_EQ(demo.mFinalUpdate, 20);
        Stream expected;
        expected.Long(15, DemoLongCommand::Filler).Long(5, DemoLongCommand::Filler);
        EXPECT_EQ(BytesOf(demo.mStream), expected.Bytes());
    }
    EXPECT_EQ(GetDemoStreamLink(), nullptr);
}

TEST_F(AppDemoTest, NumberedDemos)
{
    const std::string prefix = mFolder.Path("velaapp");
    // The newest demo is number 7. The file without a number and the one with another prefix do
    // not count.
    mFolder.Write("velaapp3.dmo", "");
    mFolder.Write("velaapp7.dmo", "");
    mFolder.Write("velaapp.dmo", "");
    mFolder.Write("other9.dmo", "");
    VelaAppBase app;
    app.mDemoPrefix = prefix;

    app.HandleCommandLineParam("-playnum", "1");
    EXPECT_EQ(app.mDemoFileName, prefix + "7.dmo");
    EXPECT_TRUE(app.mPlayingDemoBuffer);
    // Counts back from the newest: 1 is demo 7 and 2 is 7 - 1 = 6. The name is calculated, whether
    // or not such a file exists.
    app.HandleCommandLineParam("-playnum", "2");
    EXPECT_EQ(app.mDemoFileName, prefix + "6.dmo");
    app.HandleCommandLineParam("-recnum", "");
    EXPECT_TRUE(mFolder.Exists("velaapp3.dmo")) << "five are kept";
    // With only two to be kept, demo 3 goes. The recording takes 7 + 1 = 8 and ends the playback
    // mode set above.
    app.HandleCommandLineParam("-recnum", "2");
    EXPECT_FALSE(mFolder.Exists("velaapp3.dmo"));
    EXPECT_EQ(app.mDemoFileName, prefix + "8.dmo");
    EXPECT_TRUE(app.mRecordingDemoBuffer);
    EXPECT_FALSE(app.mPlayingDemoBuffer);

    // With no demos the newest number counts as 0, so the first recording is 1 and a playback asks
    // for 0.
    VelaAppBase empty;
    empty.mDemoPrefix = mFolder.Path("none");
    empty.HandleCommandLineParam("-recnum", "0");
    EXPECT_EQ(empty.mDemoFileName, mFolder.Path("none1.dmo"));
    empty.HandleCommandLineParam("-playnum", "");
    EXPECT_EQ(empty.mDemoFileName, mFolder.Path("none0.dmo"));

    // Numbers in file names and options stop at the int limits.
    mFolder.Write("high2147483647.dmo", "newest");
    mFolder.Write("high5.dmo", "");
    mFolder.Write("low-99999999999.dmo", "");
    // No number is left above the newest: a recording is refused rather than written over
    // it, and nothing is deleted for it.
    VelaAppBase high;
    high.mDemoPrefix = mFolder.Path("high");
    high.HandleCommandLineParam("-recnum", "1");
    EXPECT_FALSE(high.mRecordingDemoBuffer);
    EXPECT_NE(high.mDemoFileName, mFolder.Path("high2147483647.dmo"));
    EXPECT_NE(high.mDemoRefusal.find(mFolder.Path("high2147483647.dmo")), std::string::npos);
    EXPECT_TRUE(mFolder.Exists("high5.dmo"));
    EXPECT_EQ(mFolder.Read("high2147483647.dmo"), "newest");
    EXPECT_TRUE(app.mDemoRefusal.empty());
    const struct
    {
        const char* prefix;
        const char* option;
        const char* value;
        const char* expected;
    } limits[] = {
        {"high", "-playnum", "", "high2147483647.dmo"},
        {"low", "-playnum", "2", "low-2147483648.dmo"},
        {"low", "-playnum", "-99999999999", "low-2147483648.dmo"},
    };
    // The number in the "low" file is below the int range and is read as -2147483648. Going one
    // further back for "2" stays at that limit instead of wrapping round to a positive number.
    for (const auto& c : limits)
    {
        VelaAppBase edge;
        edge.mDemoPrefix = mFolder.Path(c.prefix);
        edge.HandleCommandLineParam(c.option, c.value);
        EXPECT_EQ(edge.mDemoFileName, mFolder.Path(c.expected)) << c.option << "=" << c.value;
    }
}
