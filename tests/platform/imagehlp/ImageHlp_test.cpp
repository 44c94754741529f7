/*
 * Loads imagehlp.dll by name through the platform's module functions, looks up its entry points
 * and calls them on the running test process. The tests cover demangling, naming an address,
 * finding the module that holds it and walking the current stack. A last test, which needs no
 * library, probes memory for read and write access.
 */
#include "platform/imagehlp/ImageHlp.h"
#include "platform/imagehlp/LoadedModules.h"
#include "platform/memory/MemoryApi.h"
#include "platform/module/Module.h"
#include "platform/process/Process.h"
#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace
{

// Gives the module lookup an address that lies in the test program itself rather than in a shared
// library.
__attribute__((noinline)) int32_t LocalFunction()
{
    return 7;
}

class ImageHlp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mModule = LoadLibraryA("imagehlp.dll");
        ASSERT_NE(mModule, nullptr);
    }
    void TearDown() override { FreeLibrary(mModule); }

    template <typename Entry> Entry Find(const char* name)
    {
        // The cast checks nothing, so Entry must be the exact function pointer type of the export
        // called name.
        return reinterpret_cast<Entry>(GetProcAddress(mModule, name));
    }

    HMODULE mModule = nullptr;
};

TEST_F(ImageHlp, UndecoratesCppNamesOnly)
{
    auto undecorate = Find<UnDecorateSymbolNameProc>("UnDecorateSymbolName");
    char name[64];
    EXPECT_GT(undecorate("_ZN4Vela12CrashCatcher14RaiseTestCrashEv", name, sizeof(name), 0), 0u);
    EXPECT_STREQ(name, "Vela::CrashCatcher::RaiseTestCrash()");
    EXPECT_EQ(undecorate("main", name, sizeof(name), 0), 0u);
    char small[8];
    // Eight bytes hold seven characters and the terminator, so the name is cut to "Vela::T" and
    // the count leaves out the terminator.
    EXPECT_EQ(undecorate("_ZN4Vela4TestEv", small, sizeof(small), 0), 7u);
    EXPECT_STREQ(small, "Vela::T");
}

TEST_F(ImageHlp, NamesExportedFunctionsAndFindsModules)
{
    auto symbolOf = Find<SymGetSymFromAddrProc>("SymGetSymFromAddr");
    auto moduleBase = Find<SymGetModuleBaseProc>("SymGetModuleBase");
    const uintptr_t libraryFunction = reinterpret_cast<uintptr_t>(dlsym(RTLD_DEFAULT, "strtol"));
    ASSERT_NE(libraryFunction, 0u);
    // The name is written past the fixed part of the structure, so the buffer has 64 extra bytes,
    // and MaxNameLength states that limit.
    alignas(8) char storage[sizeof(IMAGEHLP_SYMBOL) + 64] = {};
    IMAGEHLP_SYMBOL* symbol = reinterpret_cast<IMAGEHLP_SYMBOL*>(storage);
    symbol->SizeOfStruct = sizeof(storage);
    symbol->MaxNameLength = 64;
    // Starts at a wrong value so that the 3 expected below must have been written by the call.
    DWORD64 displacement = 99;
    ASSERT_TRUE(symbolOf(GetCurrentProcess(), libraryFunction + 3, &displacement, symbol));
    // Only part of the name is compared, because the C library may export the same address under a
    // longer alias.
    EXPECT_NE(std::string(symbol->Name).find("strtol"), std::string::npos);
    EXPECT_EQ(displacement, 3u);
    EXPECT_NE(moduleBase(GetCurrentProcess(), libraryFunction), 0u);
    // Address 16 lies in the unmapped first page, so no module can contain it.
    EXPECT_EQ(moduleBase(GetCurrentProcess(), 16), 0u);

    Platform::LoadedModule module;
    ASSERT_TRUE(Platform::FindLoadedModule(reinterpret_cast<uintptr_t>(&LocalFunction), &module));
    char program[4096] = {};
    GetModuleFileNameA(nullptr, program, sizeof(program));
    EXPECT_EQ(module.path, program);
    EXPECT_FALSE(module.segments.empty());
    EXPECT_FALSE(Platform::FindLoadedModule(16, &module));
}

TEST_F(ImageHlp, WalksTheCallingThreadFromItsContext)
{
    auto walk = Find<StackWalkProc>("StackWalk");
    CONTEXT context;
    // Captured in this very function, whose frame stays live for the whole walk.
    RtlCaptureContext(&context);
    STACKFRAME frame = {};
    frame.AddrPC = {context.Rip, 0, AddrModeFlat};
    frame.AddrStack = {context.Rsp, 0, AddrModeFlat};
    ASSERT_TRUE(walk(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(), &frame,
                     nullptr, nullptr, nullptr, nullptr, nullptr));
    // The first call reports the starting frame itself; only later calls move on to the callers.
    EXPECT_EQ(frame.AddrPC.Offset, context.Rip);
    EXPECT_GT(frame.AddrFrame.Offset, context.Rsp);
    // Counts the successful call above, so more than 2 means the walk got at least two callers up.
    int32_t frames = 1;
    while (walk(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(), &frame, nullptr,
                nullptr, nullptr, nullptr, nullptr))
        ++frames;
    EXPECT_GT(frames, 2);
    EXPECT_FALSE(walk(IMAGE_FILE_MACHINE_I386, GetCurrentProcess(), GetCurrentThread(), &frame,
                      nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(Memory, TellsReadableFromWritable)
{
    int32_t local = 0;
    static const char kConstant[] = "read only";
    EXPECT_FALSE(IsBadReadPtr(&local, sizeof(local)));
    EXPECT_FALSE(IsBadWritePtr(&local, sizeof(local)));
    EXPECT_FALSE(IsBadReadPtr(kConstant, sizeof(kConstant)));
    // The cast only satisfies the parameter type. The constant sits in read-only memory, so it can
    // be read but not written.
    EXPECT_TRUE(IsBadWritePtr(const_cast<char*>(kConstant), sizeof(kConstant)));
    EXPECT_TRUE(IsBadReadPtr(nullptr, 8));
    EXPECT_TRUE(IsBadReadPtr(reinterpret_cast<void*>(uintptr_t{16}), 8));
}

} // namespace
