/*
 * Runs the hardware tester against a software DirectDraw and Direct3D and checks the verdict it
 * leaves: a failure reason, a warning, and whether the result is new. Hooks pose as other adapters
 * or make single calls fail, and the verdict is read back from the registry, where a later run
 * finds it. Hooks, registry key and working folder are shared state, so they are set before a
 * tester runs, and the key is deleted where a fresh verdict is needed. The last test lets the
 * display do the run and checks whether 3D stays on.
 */
#include "tests/framework/display/D3DFixture.h"

#include "framework/display/TexturePixelFormat.h"

#include <filesystem>
#include <utime.h>

namespace Vela::Test
{
namespace
{

using Platform::Direct3DCall;
using Platform::Direct3DHooks;
using Platform::DirectDrawHooks;

// Holds no card name that the tester accepts by itself, so with no lists and no recent driver a
// run ends with the unsupported card warning.
constexpr const char* kSoftwareAdapter = "Software rasterizer in memory (no 3D hardware)";
// Ends in the same name that SetUp and MakeApp put into mRegKey; if the two differed, the deletes
// and reads here would miss the tester's key.
const std::string kCacheKey = "SOFTWARE\\Vela Tests\\Test3D";

class D3DTesterTest : public D3DFixture
{
protected:
    // The working folder belongs to the whole process, so the old one is kept here for TearDown to
    // put back.
    std::filesystem::path mOldFolder;

    void SetUp() override
    {
        D3DFixture::SetUp();
        mApp->mRegKey = "Vela Tests";
        // The adapter lists are read from the working folder.
        mOldFolder = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
    }

    void TearDown() override
    {
        std::filesystem::current_path(mOldFolder);
        D3DFixture::TearDown();
    }

    // Sets the key name again after MakeDisplay, so the verdict is stored under kCacheKey whatever
    // application object MakeDisplay leaves in mApp.
    void MakeApp()
    {
        MakeDisplay();
        mApp->mRegKey = "Vela Tests";
    }

    // Runs a tester of its own with the application's limits.
    std::unique_ptr<D3DTester> RunTester(DWORD minimum = 6, DWORD recommended = 14)
    {
        auto tester = std::make_unique<D3DTester>();
        // The limits must be in place before Run, because a stored verdict counts only for the
        // limits it was made with.
        tester->SetVideoMemoryLimits(minimum, recommended);
        tester->Run(mWindow, nullptr);
        return tester;
    }

    // Builds hooks in which one kind of call gives the result each time it is made, while the
    // other calls succeed.
    static Direct3DHooks FailingCall(Direct3DCall failing, HRESULT result)
    {
        Direct3DHooks hooks;
        // Captures by copy, because the hooks outlive this function's parameters.
        hooks.callResult = [=](Direct3DCall call) { return call == failing ? result : D3D_OK; };
        return hooks;
    }
};

TEST_F(D3DTesterTest, TheSoftwareAdapterPassesTheDrawingTestsWithAWarning)
{
    for (int32_t bits : {32, 16})
    {
        UseDesktop({bits, false});
        MakeApp();
        // Without this the 16-bit pass would find the verdict stored by the 32-bit pass, and
        // mResultsChanged would be false.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCacheKey.c_str());
        const auto tester = RunTester();
        EXPECT_EQ(tester->mFailureReason, "") << bits;
        EXPECT_EQ(tester->mWarning, std::string("Unsupported video card: ") + kSoftwareAdapter);
        EXPECT_TRUE(tester->mResultsChanged);
        EXPECT_TRUE(D3DTester::sTestFormat8888);
        // Everything the test made is gone; the verdict is kept.
        EXPECT_EQ(tester->mD3DDevice, nullptr);
        EXPECT_EQ(tester->mRegKey, nullptr);
        EXPECT_EQ(RegistryText(kCacheKey, "Warning"), tester->mWarning);
        EXPECT_EQ(RegistryText(kCacheKey, "FailureReason"), "");
    }
}

TEST_F(D3DTesterTest, ACachedVerdictStandsUntilTheLimitsOrTheAdapterChange)
{
    const auto first = RunTester();
    // The rest of the test needs a verdict that this run has just stored, so it stops here if
    // there is none.
    ASSERT_TRUE(first->mResultsChanged);
    // No drawing runs for a cached verdict: a failing device changes nothing.
    Platform::SetDirect3DHooks(FailingCall(Direct3DCall::DrawPrimitive, D3DERR_INBEGIN));
    const auto cached = RunTester();
    EXPECT_FALSE(cached->mResultsChanged);
    EXPECT_EQ(cached->mFailureReason, "");
    EXPECT_EQ(cached->mWarning, first->mWarning);
    EXPECT_EQ(RegistryText(kCacheKey, "Warning"), first->mWarning);

    // The stored verdict was made for 6 and 14. With 6 and 32 it no longer counts, so the drawing
    // runs again and now meets the failing DrawPrimitive.
    const auto otherLimits = RunTester(6, 32);
    EXPECT_TRUE(otherLimits->mResultsChanged);
    EXPECT_EQ(otherLimits->mFailureReason, "DXError - DrawPrimitive: D3DERR_INBEGIN");
    EXPECT_EQ(RegistryText(kCacheKey, "FailureReason"), otherLimits->mFailureReason);

    Platform::ResetDirect3DHooks();
    DirectDrawHooks hooks;
    // The limits stay at 6 and 32, so only the changed GUID can throw out the stored failure. With
    // the failing hook gone, the new run ends without a reason.
    hooks.adapterGuid.Data1 = 7;
    Platform::SetDirectDrawHooks(hooks);
    const auto otherAdapter = RunTester(6, 32);
    EXPECT_TRUE(otherAdapter->mResultsChanged);
    EXPECT_EQ(otherAdapter->mFailureReason, "");
}

TEST_F(D3DTesterTest, AdapterListsAndTheDriverDateDecideSupport)
{
    // The texts deny and allow become vhwb.dat and vhw.dat; null means that the list does not
    // exist.
    struct Case
    {
        const char* deny;
        const char* allow;
        int32_t year;
        const char* description;
        bool supported;
    };
    const std::string longLine(5000, 'x');
    // Without lists, an unknown name passes with a driver of 2002 but not with one of year 0,
    // while NVIDIA and ATI names pass with 2001. "Corati3D" has "ati" only inside a word and is
    // refused. A card on both lists is refused even with a 2005 driver, so deny wins over allow.
    // The entry "  nvidia\t" matches "NVIDIA GeForce2", so blanks around an entry and letter case
    // do not count. An empty description is refused.
    const Case cases[] = {
        {nullptr, nullptr, 0, kSoftwareAdapter, false},
        {nullptr, nullptr, 2002, kSoftwareAdapter, true},
        {nullptr, nullptr, 2001, "NVIDIA GeForce2", true},
        {nullptr, nullptr, 2001, "ATI Rage 128", true},
        {nullptr, nullptr, 2001, "Corati3D", false},
        {"  GEFORCE  \n", "GeForce\n", 2005, "NVIDIA GeForce2", false},
        {"\n\n", "Radeon\n", 2005, "NVIDIA GeForce2", false},
        {nullptr, "voodoo\n\n  nvidia\t\n", 1999, "NVIDIA GeForce2", true},
        {nullptr, nullptr, 2001, "", false},
    };
    for (const Case& c : cases)
    {
        // Both lists go first, or a row with null would still see the files of the row before it.
        std::filesystem::remove("vhwb.dat");
        std::filesystem::remove("vhw.dat");
        if (c.deny)
            mFolder.Write("vhwb.dat", c.deny);
        if (c.allow)
            mFolder.Write("vhw.dat", c.allow);
        D3DTester tester;
        // Set by hand because Run, which takes the year from the driver file, is not called here.
        tester.mDriverYear = c.year;
        EXPECT_EQ(tester.IsCardSupported(c.description), c.supported)
            << (c.deny ? c.deny : "-") << " / " << (c.allow ? c.allow : "-") << " / " << c.year
            << " / " << c.description;
    }
    // Lines longer than the reader takes are read in parts.
    mFolder.Write("vhwb.dat", longLine + "\nsoftware\n");
    std::filesystem::remove("vhw.dat");
    D3DTester tester;
    EXPECT_FALSE(tester.IsCardSupported("Software"));

    // The driver's date is its file's.
    std::filesystem::remove("vhwb.dat");
    const std::string driver = mFolder.Write("driver.drv", "driver");
    // Access and modification time, both at noon UTC, so the year is 2001 in whatever time zone
    // the tester reads it.
    utimbuf times = {978350400, 978350400}; // 2001-01-01
    ASSERT_EQ(utime(driver.c_str(), &times), 0);
    DirectDrawHooks hooks;
    hooks.adapterDriver = driver;
    // A 2001 driver is too old to carry an unknown name, so the empty warning below means that
    // this name was accepted by itself.
    hooks.adapterDescription = "Radeon 7000";
    Platform::SetDirectDrawHooks(hooks);
    const auto dated = RunTester();
    EXPECT_EQ(dated->mDriverYear, 2001);
    EXPECT_EQ(dated->mWarning, "");
}

TEST_F(D3DTesterTest, FailuresAndWarningsOfTheEarlySteps)
{
    struct Case
    {
        Desktop desktop;
        DirectDrawHooks drawHooks;
        Direct3DHooks hooks;
        std::string failure;
        std::string warning;
    };
    DirectDrawHooks littleMemory;
    // 1 MB is below the minimum of 6 that RunTester sets, so the run must stop with a failure.
    littleMemory.videoMemoryTotal = 1u << 20;
    DirectDrawHooks lowMemory;
    // 10 MB lies between the minimum of 6 and the recommended 14, and brings neither a failure nor
    // a warning of its own.
    lowMemory.videoMemoryTotal = 10u << 20;
    DirectDrawHooks noMemoryCount;
    // Here the query for the amount fails. The tester goes on as if there were enough memory.
    noMemoryCount.videoMemoryResult = DDERR_INVALIDPARAMS;
    Direct3DHooks only4444;
    only4444.textureFormats = {MakeTexturePixelFormat(PixelFormat_A4R4G4B4)};
    Direct3DHooks only565;
    only565.textureFormats = {MakeTexturePixelFormat(PixelFormat_R5G6B5)};
    const std::string unsupported = std::string("Unsupported video card: ") + kSoftwareAdapter;
    // The warning shows how far a run came: the memory failure leaves it empty, so that check
    // precedes the card check, while the 24-bit failure comes after it. A missing A8R8G8B8 format
    // replaces the card warning with its own. A4R4G4B4 alone is enough to pass, but R5G6B5 alone
    // is not.
    const Case cases[] = {
        {{24, false}, {}, {}, "Can't test 24-bit mode.", unsupported},
        {{32, false}, littleMemory, {}, "Not enough video memory.", ""},
        {{32, false}, lowMemory, {}, "", unsupported},
        {{32, false}, noMemoryCount, {}, "", unsupported},
        {{32, false}, {}, only4444, "", "A8R8G8B8 texture format not supported."},
        {{32, false},
         {},
         only565,
         "A4R4G4B4 and A8R8G8B8 texture formats not supported.",
         "A8R8G8B8 texture format not supported."},
        {{32, false},
         {},
         FailingCall(Direct3DCall::SetRenderState, D3DERR_CONFLICTINGRENDERSTATE),
         "DXError - D3DRENDERSTATE_ALPHABLENDENABLE, TRUE: D3DERR_CONFLICTINGRENDERSTATE",
         unsupported},
        {{32, false},
         {},
         FailingCall(Direct3DCall::CreateDevice, DDERR_OUTOFVIDEOMEMORY),
         "DXError - CreateDevice: DDERR_OUTOFVIDEOMEMORY",
         unsupported},
    };
    for (const Case& c : cases)
    {
        UseDesktop(c.desktop);
        Platform::SetDirectDrawHooks(c.drawHooks);
        Platform::SetDirect3DHooks(c.hooks);
        // Made after the desktop and hooks are set, so that the new display comes up on them.
        MakeApp();
        // Each case starts without a cached verdict.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCacheKey.c_str());
        const auto tester = RunTester();
        EXPECT_EQ(tester->mFailureReason, c.failure) << c.failure;
        EXPECT_EQ(tester->mWarning, c.warning) << c.failure;
        EXPECT_TRUE(tester->mResultsChanged) << c.failure;
        EXPECT_EQ(RegistryText(kCacheKey, "FailureReason"), c.failure);
    }
    // A failure before the cache is read is new only when no verdict was stored.
    const auto again = RunTester();
    // The last case left both its stored verdict and its failing CreateDevice hook in place, so
    // this run gives the same text and does not call it new.
    EXPECT_FALSE(again->mResultsChanged);
    EXPECT_EQ(again->mFailureReason, "DXError - CreateDevice: DDERR_OUTOFVIDEOMEMORY");
    UseDesktop({32, false});
    DirectDrawHooks hooks;
    hooks.videoMemoryTotal = 1u << 20;
    Platform::SetDirectDrawHooks(hooks);
    MakeApp();
    const auto stored = RunTester();
    EXPECT_EQ(stored->mFailureReason, "Not enough video memory.");
    // The reason is a new one, yet it is not reported as changed: the memory check fails before
    // the stored CreateDevice verdict is read, and that some verdict exists is enough.
    EXPECT_FALSE(stored->mResultsChanged);
}

TEST_F(D3DTesterTest, ADemoBeingPlayedSuppliesTheVerdict)
{
    int32_t calls = 0;
    Direct3DHooks hooks;
    hooks.callResult = [&](Direct3DCall)
    {
        ++calls;
        return D3D_OK;
    };
    Platform::SetDirect3DHooks(hooks);
    DirectDrawHooks drawHooks;
    // If the tester tried to create DirectDraw, this would leave a failure reason, so the empty
    // reason below shows that it did not try.
    drawHooks.createResult = DDERR_NODIRECTDRAWHW;
    Platform::SetDirectDrawHooks(drawHooks);
    mApp->mPlayingDemoBuffer = true;
    const auto tester = RunTester();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tester->mFailureReason, "");
    // RegistryText gives this text when the key does not exist, so the run stored nothing.
    EXPECT_EQ(RegistryText(kCacheKey, "Warning"), "<no key>");
    mApp->mPlayingDemoBuffer = false;
}

TEST_F(D3DTesterTest, TheDisplayWeighsTheVerdict)
{
    struct Case
    {
        bool autoEnable;
        bool wanted;
        bool allowListed; // the software adapter on the allow list: no warning
        bool cachedFirst; // a verdict was stored by an earlier run
        bool is3D;
    };
    // When 3D is enabled automatically, a warning turns it off. When the user asked for 3D, a new
    // warning turns it off, but one that was already stored does not: rows three and four differ
    // only in cachedFirst. In the last row neither flag is set, so no tester is made and the
    // setting stands.
    const Case cases[] = {
        {true, false, true, false, true},   {true, false, false, false, false},
        {false, true, false, false, false}, {false, true, false, true, true},
        {false, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove("vhw.dat");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCacheKey.c_str());
        if (c.allowListed)
            mFolder.Write("vhw.dat", "software rasterizer\n");
        // Stores the verdict under the default limits, so that the display's own run finds it and
        // does not count it as new.
        if (c.cachedFirst)
            RunTester();
        // Comes after the earlier run and before the flags, which have to be set on the
        // application that the display will use.
        MakeApp();
        mApp->mAutoEnable3D = c.autoEnable;
        mApp->mTest3D = c.wanted;
        // The choice the application read from its settings.
        mDisplay->mIs3D = c.wanted || (!c.autoEnable && c.allowListed);
        ASSERT_EQ(InitDisplay(true), DDInterface::RESULT_OK) << mDisplay->mErrorString;
        EXPECT_EQ(mDisplay->mIs3D, c.is3D)
            << c.autoEnable << c.wanted << c.allowListed << c.cachedFirst;
        EXPECT_EQ(mDisplay->mD3DTester != nullptr, c.autoEnable || c.wanted);
        // 3D comes up with the renderer's device.
        EXPECT_EQ(mDisplay->mD3DInterface->mD3DDevice != nullptr, c.is3D);
    }
}

} // namespace
} // namespace Vela::Test
