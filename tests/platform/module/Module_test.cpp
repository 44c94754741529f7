/*
 * Checks loading modules by name and finding their exports in a registry of functions built into
 * the program. A small module named testsound.dll is registered from ordinary functions; the tests
 * load it, call through the pointers GetProcAddress returns, and free it. Hiding and faking change
 * the shared registry, so the fixture restores it after each test.
 */
#include "platform/module/Module.h"
#include "platform/module/ModuleRegistry.h"
#include "platform/process/LastError.h"

#include <gtest/gtest.h>

namespace
{
// Returning the sum lets a caller see that all three arguments arrived: 44100 + 64 + 2 is 44166.
int Init(int rate, int channels, int flags)
{
    return rate + channels + flags;
}
int Close()
{
    return 7;
}
int FakeClose()
{
    return 99;
}

// Registered from a static initialiser, as the built-in libraries are.
const bool registered =
    PlatformRegisterModule("testsound.dll", {{"SOUND_Init", PlatformExportOf(&Init)},
                                             {"SOUND_Close", PlatformExportOf(&Close)},
                                             {"_Raw@4", PlatformExportOf(&Close)}});

// Gives -1 for a missing export, distinct from the 7 of the real function and the 99 of the fake.
int CallClose(HMODULE module)
{
    auto close = reinterpret_cast<int (*)()>(GetProcAddress(module, "SOUND_Close"));
    return close == nullptr ? -1 : close();
}

class ModuleTest : public ::testing::Test
{
protected:
    void TearDown() override { PlatformRestoreAllModules(); }
};
} // namespace

TEST_F(ModuleTest, ModuleNamesMatchWithoutCaseAndUnknownNamesFail)
{
    ASSERT_TRUE(registered);
    HMODULE module = LoadLibraryA("TestSound.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibraryA("testsound.dll"), module);
    EXPECT_EQ(PlatformModuleName(module), "testsound.dll");

    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("nosuch.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("testsound"), nullptr);
    // Both loads returned the same handle and each counts, so it can be freed twice.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, ExportsAreFoundExactlyOrUndecorated)
{
    HMODULE module = LoadLibraryA("testsound.dll");
    ASSERT_NE(module, nullptr);
    // A name matches exactly, case included, or after removing one leading underscore and a
    // trailing @ with digits, so "_SOUND_Init@12" finds "SOUND_Init". Both parts are required.
    // "_Raw@4" is registered in that form and matches as it stands, while two underscores leave
    // "_SOUND_Init", which is not registered.
    struct Case
    {
        const char* name;
        bool found;
    } cases[] = {
        {"SOUND_Init", true},
        {"_SOUND_Init@12", true},
        {"_SOUND_Close@0", true},
        {"_Raw@4", true},
        {"sound_init", false},
        {"SOUND_Init@12", false},
        {"_SOUND_Init", false},
        {"_SOUND_Init@", false},
        {"_SOUND_Init@1x", false},
        {"__SOUND_Init@12", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        // Cleared for each row so that an error left by an earlier one cannot satisfy the check.
        SetLastError(0);
        FARPROC proc = GetProcAddress(module, c.name);
        EXPECT_EQ(proc != nullptr, c.found) << c.name;
        if (!c.found)
        {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << c.name;
        }
    }
    auto init = reinterpret_cast<int (*)(int, int, int)>(GetProcAddress(module, "_SOUND_Init@12"));
    EXPECT_EQ(init(44100, 64, 2), 44166);
    FreeLibrary(module);
}

TEST_F(ModuleTest, FreedHandleIsRejected)
{
    HMODULE module = LoadLibraryA("testsound.dll");
    ASSERT_TRUE(FreeLibrary(module));
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddress(module, "SOUND_Init"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "SOUND_Init"), nullptr);
    // The address of a local is non-null but was never handed out by a load.
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&module)));
}

TEST_F(ModuleTest, HiddenAndFakedModulesUntilRestored)
{
    PlatformHideModule("TESTSOUND.dll");
    EXPECT_EQ(LoadLibraryA("testsound.dll"), nullptr);

    // A fake overrides the hiding and replaces the whole export table, so SOUND_Init is not found
    // through it.
    PlatformFakeModule("testsound.dll", {{"SOUND_Close", PlatformExportOf(&FakeClose)}});
    HMODULE fake = LoadLibraryA("testsound.dll");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(CallClose(fake), 99);
    EXPECT_EQ(GetProcAddress(fake, "SOUND_Init"), nullptr);

    PlatformRestoreModule("testsound.dll");
    HMODULE real = LoadLibraryA("testsound.dll");
    // The fake is still loaded at this point, so a different handle shows that the restored module
    // is a separate one.
    EXPECT_NE(real, fake);
    EXPECT_EQ(CallClose(real), 7);
    // A handle taken while faked stays usable until freed.
    EXPECT_EQ(CallClose(fake), 99);
    EXPECT_TRUE(FreeLibrary(fake));
    EXPECT_TRUE(FreeLibrary(real));
}
