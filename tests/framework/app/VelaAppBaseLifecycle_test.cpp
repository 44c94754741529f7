/*
 * Takes the application base through whole runs and checks what they leave behind: flags, thread
 * ids, a registry value and the statistics written for a debugger. LoadingApp ends its own run
 * when loading completes, so Run returns unaided. DebugText gathers the output of a run and
 * Statistic picks single numbers out of it. The other tests cover an update observer, a second
 * copy, an early shutdown, loading progress and the cursor.
 */
#include "framework/display/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/cursor/CursorApi.h"
#include "platform/process/DebugOutput.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <regex>
#include <sstream>

using namespace Vela;
using namespace Vela::Test;
using Events = std::vector<std::string>;

namespace
{

// Loads for a moment on its thread, then stops the application from there.
class LoadingApp : public VelaAppBase
{
public:
    std::atomic<bool> mCompletedOnMain{false};
    DWORD mLoadingThread = 0;

    void LoadingThreadProc() override
    {
        mLoadingThread = GetCurrentThreadId();
        mNumLoadingThreadTasks = 4;
        for (int i = 1; i <= 4; ++i)
        {
            // Four sleeps of 20 ms make about 80 ms of loading, which leaves room above the 0.05
            // seconds the statistics must show.
            Sleep(20);
            mCompletedLoadingThreadTasks = i;
        }
    }
    void LoadingThreadCompleted() override
    {
        // Records whether this callback arrives on the primary thread; Shutdown called from
        // another thread only files a request instead of acting at once.
        mCompletedOnMain = GetCurrentThreadId() == mPrimaryThreadId;
        Shutdown();
    }
};

// Takes a few milliseconds to draw, every update.
class SlowWidget : public Widget
{
public:
    void Update() override { MarkDirty(); }
    void Draw(Graphics* g) override
    {
        Sleep(3);
        g->FillRect(0, 0, 10, 10);
    }
    void MarkDirty() { mDirty = true; }
};

// The value of a "Name = value" statistics line, or -1 when the line is missing.
// What the application writes for a debugger, as written.
class DebugText
{
public:
    // The hook holds a pointer to this object, so the object must stay where it is until the
    // destructor replaces the hook with an empty one.
    DebugText()
    {
        Platform::SetDebugOutputHook([this](const std::string& text) { mText += text; });
    }
    ~DebugText() { Platform::SetDebugOutputHook({}); }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

// Matches the name, one or more spaces, an equals sign, one space and a number that runs up to CR
// LF: "Draw Count   = 12" gives 12.0, while a unit after the number would prevent a match. The
// name goes into the pattern unescaped. Returning -1 makes a missing line fail even the checks for
// zero or more.
double Statistic(const std::string& output, const std::string& name)
{
    std::smatch match;
    const std::regex line(name + " += ([0-9.e+-]+)\r\n");
    return std::regex_search(output, match, line) ? std::stod(match[1]) : -1.0;
}

} // namespace

TEST(AppLifecycle, RunLoadsThenStopsAndWritesItsStatistics)
{
    AppEnvironment environment;
    auto app = std::make_unique<LoadingApp>();
    app->mRegKey = "Vela\\Lifecycle";
    app->Init();
    EXPECT_TRUE(app->mInitialized);
    EXPECT_EQ(app->GetLoadingThreadProgress(), 0.0);

    std::string output;
    {
        DebugText debug;
        app->Run();
        output = debug.Text();
    }

    EXPECT_TRUE(app->mCompletedOnMain);
    EXPECT_NE(app->mLoadingThread, app->mPrimaryThreadId);
    EXPECT_EQ(app->GetLoadingThreadProgress(), 1.0);
    EXPECT_FALSE(app->mCursorThreadRunning);
    EXPECT_NE(output.find("Resource Loading Time: "), std::string::npos);
    EXPECT_GE(Statistic(output, "Seconds"), 0.05);
    EXPECT_GT(Statistic(output, "Update Count"), 0);
    EXPECT_GE(Statistic(output, "Sleep Count"), 0);
    EXPECT_EQ(Statistic(output, "Draw Count"), app->mDrawCount);
    EXPECT_GE(Statistic(output, "Draw Time"), 0);
    EXPECT_GE(Statistic(output, "Screen Blt"), 0);
    // The average needs time spent drawing; an empty tree in a short run has none.
    EXPECT_EQ(output.find("Avg FPS") != std::string::npos,
              app->mDrawTime + app->mScreenBltTime > 0);

    // The application is destroyed first, so that gVelaApp is seen to be cleared and the reader
    // below finds what was left under the same registry key.
    app.reset();
    EXPECT_EQ(gVelaApp, nullptr);
    VelaAppBase reader;
    reader.mRegKey = "Vela\\Lifecycle";
    int32_t inProgress = -1;
    EXPECT_TRUE(reader.RegistryReadInteger("InProgress", &inProgress));
    EXPECT_EQ(inProgress, 0) << "written back when the run ended";
}

// A program hosting the application sees it after each update, with the update done, and
// once as its run ends; it may end the run itself.
TEST(AppLifecycle, AnUpdateObserverSeesEveryUpdateAndTheEndOfTheRun)
{
    class Observer : public UpdateObserver
    {
    public:
        std::vector<int32_t> mSeen;
        int32_t mEnds = 0;
        void AfterUpdate(VelaAppBase& app) override
        {
            // The count already includes the update just done, so the first entry is 1; stopping
            // at 5 must leave exactly five entries.
            mSeen.push_back(app.mUpdateCount);
            if (app.mUpdateCount == 5)
                app.Shutdown();
        }
        void RunEnded(VelaAppBase& app) override
        {
            ++mEnds;
            EXPECT_FALSE(app.mRunning);
        }
    } observer;
    AppEnvironment environment;
    VelaAppBase app;
    app.mUpdateObserver = &observer;
    app.Init();
    app.Run();
    EXPECT_EQ(observer.mSeen, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(observer.mEnds, 1);
}

TEST(AppLifecycle, TheAverageFrameRateComesFromDrawAndPresentTimes)
{
    AppEnvironment environment;
    LoadingApp app;
    app.Init();
    SlowWidget widget;
    widget.Resize(0, 0, 10, 10);
    app.mWidgetManager->AddWidget(&widget);
    std::string output;
    {
        DebugText debug;
        app.Run();
        output = debug.Text();
    }
    // The manager was given the address of a local that is destroyed before app, so the widget has
    // to be taken out first.
    app.mWidgetManager->RemoveWidget(&widget);

    const double draws = Statistic(output, "Draw Count");
    const double time = Statistic(output, "Draw Time") + Statistic(output, "Screen Blt");
    ASSERT_GT(draws, 0);
    ASSERT_GT(time, 0);
    // Draws times 1000 over milliseconds, cut to a whole number: 20 draws in 70 ms give 285, not
    // 285.7.
    EXPECT_EQ(Statistic(output, "Avg FPS"), static_cast<int32_t>(draws * 1000 / time));
}

TEST(AppLifecycle, ASecondCopyEndsAtOnceWithCode0)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second Init must end the process with code 0 itself; if it returned, the exit with 5
    // would fail the test. Both run in a child process, so the test program survives.
    EXPECT_EXIT(
        {
            AppEnvironment environment;
            VelaAppBase first;
            first.Init();
            VelaAppBase second;
            second.Init();
            std::exit(5);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AppLifecycle, ShutdownIsFinal)
{
    AppEnvironment environment;
    VelaAppBase app;
    // No window exists yet, and the second call must change nothing; Init and Run afterwards have
    // to leave without creating one.
    app.Shutdown();
    app.Shutdown();
    EXPECT_TRUE(app.mShutdown);
    app.Init();
    app.Run();
    EXPECT_EQ(app.mHWnd, nullptr) << "Init and Run return at once";
    EXPECT_FALSE(app.mLoadingThreadStarted);
}

TEST(AppLifecycle, LoadingProgress)
{
    VelaAppBase app;
    struct Case
    {
        bool started;
        int32_t total, done;
        bool completed;
        double progress;
    };
    // The rows show what takes precedence: not started gives 0 even with 2 of 4 done, a total of 0
    // gives 0 instead of a division, 6 of 4 is held at 1, and completed gives 1 even with 1 of 4
    // done.
    const Case cases[] = {
        {false, 4, 2, false, 0.0}, {true, 0, 3, false, 0.0}, {true, 4, 3, false, 0.75},
        {true, 4, 6, false, 1.0},  {true, 4, 1, true, 1.0},
    };
    for (const Case& c : cases)
    {
        app.mLoadingThreadStarted = c.started;
        app.mNumLoadingThreadTasks = c.total;
        app.mCompletedLoadingThreadTasks = c.done;
        app.mLoadingCompleted = c.completed;
        EXPECT_EQ(app.GetLoadingThreadProgress(), c.progress) << c.done << "/" << c.total;
    }
    app.mLoadingThreadFinished = true; // no thread runs that the destructor could wait for
}

TEST(AppLifecycle, TheCursorFollowsTypeCustomImagesAndHiding)
{
    AppEnvironment environment;
    VelaAppBase app;
    app.Init();
    MemoryImage handImage(&app);
    MemoryImage onlyImage(&app);
    app.mCursorImages[1] = &handImage;
    app.mCursorImages[12] = &onlyImage;
    app.mMouseIn = true;

    struct Case
    {
        int32_t type;
        bool custom;
        HCURSOR system; // expected system cursor, or none
        Image* image;   // expected software cursor image
    };
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // Type 1 shows the system hand or its image depending on the switch, type 12 uses its image
    // even with the switch off, 11 shows nothing and 99 falls back to the arrow.
    const Case cases[] = {
        {0, false, arrow, nullptr},
        {1, false, app.mHandCursor, nullptr},
        {2, false, app.mDraggingCursor, nullptr},
        {3, false, LoadCursorA(nullptr, IDC_IBEAM), nullptr},
        {10, false, LoadCursorA(nullptr, IDC_WAIT), nullptr},
        {11, false, nullptr, nullptr},
        {99, false, arrow, nullptr},
        {1, true, nullptr, &handImage},
        {12, false, nullptr, &onlyImage},
    };
    for (const Case& c : cases)
    {
        app.EnableCustomCursors(c.custom);
        app.SetCursorType(c.type);
        EXPECT_EQ(GetCursor(), c.system) << c.type;
        EXPECT_EQ(app.mDDInterface->mCursorImage, c.image) << c.type;
        EXPECT_EQ(app.mSysCursor, c.image == nullptr) << c.type;
    }
    // Hidden, or with the mouse elsewhere, it is always the arrow.
    app.mMouseIn = false;
    // The last case left the image of type 12 showing; mMouseIn was written directly, so the
    // cursor has to be recomputed by hand.
    app.UpdateCursor();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(app.mDDInterface->mCursorImage, nullptr);
    // The images are destroyed before app, so the slots must not keep their addresses.
    app.mCursorImages[1] = nullptr;
    app.mCursorImages[12] = nullptr;
}
